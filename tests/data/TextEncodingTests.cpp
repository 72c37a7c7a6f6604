/*
 * Checks the text conversions beneath the table files: splitting definitions and record lines,
 * escaping, six-bit text, Windows-1252 and sort order. The tests share no state; inputs and
 * expected results stand side by side as literals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/SixBitText.h"
#include "data/TableTextFile.h"
#include "data/TextCollator.h"
#include "data/Windows1252.h"

using ::testing::ElementsAre;

namespace {

TEST(CommaText, SplitsLikeTheDefinitionReaderExpects) {
    EXPECT_THAT(splitCommaText("String,40,\"DESC\",\"\",40"), ElementsAre("String", "40", "DESC", "", "40"));
    // Spaces separate items like commas do, except inside quotes.
    EXPECT_THAT(splitCommaText("Float 0 \"a, b\" x"), ElementsAre("Float", "0", "a, b", "x"));
    EXPECT_THAT(splitCommaText("a,,b,"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(splitCommaText("\"di\"\"jo\",\"abierto"), ElementsAre("di\"jo", "abierto"));
    EXPECT_THAT(splitCommaText("  "), ElementsAre());
}

struct LineValue {
    LineValueKind kind;
    std::string text;
};

// Collects a line's values until None. The position carries over from call to call, and the text
// is copied at once because a view does not own its characters.
std::vector<LineValue> lineValues(std::string_view line) {
    std::vector<LineValue> values;
    std::size_t position = 0;
    std::string_view text;
    std::string scratch;
    for (;;) {
        const LineValueKind kind = readLineValue(line, position, text, scratch);
        if (kind == LineValueKind::None)
            return values;
        values.push_back({kind, kind == LineValueKind::Text ? std::string(text) : "<null>"});
    }
}

struct LineCase {
    const char* line;
    std::vector<std::string> values; // "<null>" for a value without text
};

TEST(LineValues, QuotedNullAndUnclosedValues) {
    const LineCase cases[] = {
        {R"("a""b",,x"c")", {"a\"b", "<null>", "c"}},
        {R"("a","b")", {"a", "b"}},
        {R"("a"x"b")", {"a", "b"}}, // one character after a closing quote is skipped, whatever it is
        {R"("unclosed,"0")", {"unclosed,", ""}}, // the quote after the 0 opens a value
        {"\"open", {"open"}},
        {R"("""""")", {"\"\""}},
        {R"("x"")", {"x\""}}, // a doubled quote at the end: the value runs to the end of the line
        {R"("a""b""c)", {"a\"b\"c"}},
        {"\"\",,,", {"", "<null>", "<null>"}},
        {"no quotes at all", {}},
    };
    for (const LineCase& c : cases) {
        std::vector<std::string> texts;
        for (const LineValue& value : lineValues(c.line))
            texts.push_back(value.text);
        EXPECT_EQ(texts, c.values) << c.line;
    }
}

TEST(Escapes, RoundTripAndUnknownEscapesStay) {
    std::string quoted;
    // The length is given because the text ends in a NUL, which a plain literal would lose.
    appendEscapedQuoted(quoted, std::string("50% \"x\"\r\n\0", 10));
    EXPECT_EQ(quoted, "\"50%% \"\"x\"\"%c%n%0\"");
    std::string back;
    unescapeText("50%% %c%n%0 %q %", back);
    EXPECT_EQ(back, std::string("50% \r\n\0 %q %", 12));
}

TEST(SixBitText, EncodesIntoPrintableCharactersAndBack) {
    EXPECT_EQ(encodeSixBit(""), "");
    // Six set bits give 63 + 32, the underscore; the two left over give 3 + 32, the number sign.
    EXPECT_EQ(encodeSixBit("\xFF"), "_#");
    for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 64u, 255u}) {
        std::string bytes;
        // Since 37 is odd, no byte value repeats within these lengths.
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>((i * 37 + 11) & 0xFF);
        const std::string text = encodeSixBit(bytes);
        // Four characters per three bytes, rounded up: 1 byte gives 2, 255 give 340.
        EXPECT_EQ(text.size(), (4 * length + 2) / 3);
        for (char c : text)
            EXPECT_TRUE(c >= 32 && c < 96) << int(c);
        EXPECT_EQ(decodeSixBit(text), bytes) << length;
    }
}

TEST(Windows1252, ConvertsAtTheEdgesAndReplacesWhatItCannotHold) {
    EXPECT_EQ(windows1252ToUtf8("ma\xEDz \x80"), "maíz €");
    EXPECT_EQ(utf8ToWindows1252("maíz €"), "ma\xEDz \x80");
    // One question mark per character, not per UTF-8 byte.
    EXPECT_EQ(utf8ToWindows1252("日本"), "??");
}

TEST(Collation, IgnoresCaseOnlyWhenAsked) {
    TextCollator caseless(true);
    TextCollator withCase(false);
    EXPECT_EQ(caseless.compare("trigo", "TRIGO"), 0);
    EXPECT_NE(withCase.compare("trigo", "TRIGO"), 0);
    // By plain byte value \xED would come after z and reverse this result.
    EXPECT_LT(caseless.compare("ma\xEDz", "mazorca"), 0); // accents sort with their base letters
    EXPECT_LT(caseless.compare("\xF1u", "ou"), 0);        // ñ between n and o
    // Were ñ treated as an accented n, "nu" would sort before "nz".
    EXPECT_GT(caseless.compare("\xF1u", "nz"), 0);
    EXPECT_EQ(caseless.sortKey("Avena") < caseless.sortKey("cebada"), true);
}

} // namespace
