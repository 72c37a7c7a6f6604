/*
 * Checks how number separators are taken from the locale variables and how a number typed by the
 * user is read with them. The locale tests set the environment through a guard object, ask
 * fromSystemLocale for the settings and compare the separators. The reading tests don't touch the
 * environment: they pass fixed Spanish or English settings, plus the rules of the box or the grid,
 * to readTypedNumber. A text that breaks the rules must give no value at all, not a nearby number.
 */
#include "data/RegionalSettings.h"
#include "data/TypedNumber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Clears all three variables before setting LANG, because an LC_ALL or LC_NUMERIC inherited
    // from the shell would take precedence and hide the locale under test.
    explicit LocaleEnvironment(const char* locale) {
        for (const char* name : names) {
            const char* old = std::getenv(name);
            // Copied into a string, since the pointer from getenv may stop being valid once the
            // variable is changed. nullopt records that the variable was unset, which is not the
            // same as being set to an empty text.
            saved_[index(name)] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        setenv("LANG", locale, 1);
    }
    // Also undoes an LC_ALL that the test set after construction, because each variable in names
    // is either restored or removed.
    ~LocaleEnvironment() {
        for (const char* name : names) {
            if (const auto& old = saved_[index(name)])
                setenv(name, old->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    // A copy would restore the variables a second time, at the end of its own life.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    // Compares the text, not the pointers, to find the slot in saved_. The callers pass entries of
    // names, so the search finds a match before the final return.
    static std::size_t index(const char* name) {
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (std::string(names[i]) == name)
                return i;
        return 0;
    }
    std::optional<std::string> saved_[std::size(names)];
};

struct LocaleCase {
    const char* locale;
    char decimal;
    char thousands;
};

class SeparatorsOfTheLocale : public ::testing::TestWithParam<LocaleCase> {};

// The environment object has to be alive when fromSystemLocale runs. The date separator is
// expected to be '/' for each locale in the list, German included.
TEST_P(SeparatorsOfTheLocale, ComeFromTheLocaleItself) {
    const LocaleEnvironment environment(GetParam().locale);
    const RegionalSettings settings = RegionalSettings::fromSystemLocale();
    EXPECT_EQ(settings.decimalSeparator, GetParam().decimal);
    EXPECT_EQ(settings.thousandSeparator, GetParam().thousands);
    EXPECT_EQ(settings.dateSeparator, '/');
}

// C, C.UTF-8 and an empty LANG are expected to give '.' and ',', the same pair as en_US.
INSTANTIATE_TEST_SUITE_P(Locales, SeparatorsOfTheLocale,
                         ::testing::Values(LocaleCase{"es_ES.UTF-8", ',', '.'},
                                           LocaleCase{"es_MX.UTF-8", '.', ','},
                                           LocaleCase{"en_US.UTF-8", '.', ','},
                                           LocaleCase{"de_DE.UTF-8", ',', '.'}, LocaleCase{"C", '.', ','},
                                           LocaleCase{"C.UTF-8", '.', ','}, LocaleCase{"", '.', ','}));

// LC_ALL is set after the guard is built, because its constructor unsets that variable. The
// Spanish comma shows that LANG was overruled.
TEST(SeparatorsOfTheLocale, LcAllWinsOverLang) {
    const LocaleEnvironment environment("en_US.UTF-8");
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(RegionalSettings::fromSystemLocale().decimalSeparator, ',');
}

// The order is decimal, thousands, date.
const RegionalSettings spanish{',', '.', '/'};
const RegionalSettings english{'.', ',', '/'};
// At most three decimals and no exponent: "2.000,000" is read as 2000, while "1,2345" and "1,5E-5"
// are refused. The default rules of grid accept both of the latter.
constexpr TypedNumberRules box{3, false};
constexpr TypedNumberRules grid{};

struct ReadCase {
    const char* text;
    const RegionalSettings* regional;
    TypedNumberRules rules;
    std::optional<double> value;
};

class TypedNumbers : public ::testing::TestWithParam<ReadCase> {};

// Presence is asserted first, so the value is not dereferenced when the read gave nothing. The
// comparison is exact: the result must be the same double as the literal.
TEST_P(TypedNumbers, AreReadAsWrittenOrNotAtAll) {
    const ReadCase& c = GetParam();
    const auto value = readTypedNumber(c.text, *c.regional, c.rules);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_EQ(*value, *c.value) << c.text;
    }
}

// With Spanish settings "1249.97" is refused because '.' separates thousands and must be followed
// by three digits. Dropping it would give 124997, and taking it as a decimal point would go
// against the settings.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumbers,
    ::testing::Values(
        // The form the box shows, and the plain form.
        ReadCase{"1.249,97", &spanish, box, 1249.97}, ReadCase{"1249,97", &spanish, box, 1249.97},
        ReadCase{"2.000,000", &spanish, box, 2000}, ReadCase{"-1.234.567,891", &spanish, box, -1234567.891},
        ReadCase{"1,500.25", &english, box, 1500.25}, ReadCase{"1500.25", &english, box, 1500.25},
        ReadCase{" 7 ", &spanish, box, 7}, ReadCase{",5", &spanish, box, 0.5},
        ReadCase{"5,", &spanish, box, 5}, ReadCase{"0", &spanish, box, 0},
        // Groups out of place: never read as a smaller number.
        ReadCase{"12.49,97", &spanish, box, std::nullopt}, ReadCase{"1249.97", &spanish, box, std::nullopt},
        ReadCase{"1.2499", &spanish, box, std::nullopt}, ReadCase{".5", &spanish, box, std::nullopt},
        ReadCase{"1..249", &spanish, box, std::nullopt}, ReadCase{"1.249.", &spanish, box, std::nullopt},
        ReadCase{"1,500.25", &spanish, box, std::nullopt}, ReadCase{"1.500,25", &english, box, std::nullopt},
        ReadCase{"1,5,0", &spanish, box, std::nullopt},
        // Too many decimals for the box; any number of them in the grid.
        ReadCase{"1,2345", &spanish, box, std::nullopt}, ReadCase{"1,2345", &spanish, grid, 1.2345},
        // The exponent the grid shows tiny numbers with; the box has none.
        ReadCase{"1,5E-5", &spanish, grid, 1.5e-5}, ReadCase{"1,5E-5", &spanish, box, std::nullopt},
        ReadCase{"1E", &spanish, grid, std::nullopt},
        // Not numbers, or not numbers a double keeps as written.
        ReadCase{"", &spanish, grid, std::nullopt}, ReadCase{"-", &spanish, box, std::nullopt},
        ReadCase{"abc", &spanish, grid, std::nullopt}, ReadCase{"12 kg", &spanish, grid, std::nullopt},
        ReadCase{"1E400", &spanish, grid, std::nullopt}, ReadCase{"1E-400", &spanish, grid, std::nullopt}));

} // namespace
