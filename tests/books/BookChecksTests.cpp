// Each check of the books refuses its case with its message, and a refused book writes nothing.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BookFixtures.h"
#include "fiscal/books/BookChecks.h"
#include "fiscal/books/BookWorkbook.h"
#include "fiscal/core/TaxId.h"

namespace fs = std::filesystem;

namespace {

// Every movement of the farm year is dated before it.
const Day today = bookDay(2025, 12, 30);

// Runs the check for 2025 up to the fourth quarter and gives the refusal's text, or "(accepted)"
// when nothing is thrown. Another type of exception is not caught here and fails the test.
std::string refusal(const BookHolder& holder, const std::vector<BookMovement>& movements) {
    try {
        checkBook(holder, movements, 2025, 4, today);
    } catch (const BookRefused& refused) {
        return refused.what();
    }
    return "(accepted)";
}

// Changes movement N of the farm year (the holder when N is 0).
struct RefusedCase {
    // Names both the test and its temporary folder, so it must be unique and hold just letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // True takes the holder and the year of the general regime, false those of the REAGP.
    bool unified;
    // Gets a holder and movements built for one test, so a change does not reach the next case.
    std::function<void(BookHolder&, std::vector<BookMovement>&)> change;
    const char* message; // the line the refusal must hold
};

// Looks up by the movement's number, not its position, and returns a reference into the vector, so
// assigning through it changes the book under test.
BookMovement& movementNumber(std::vector<BookMovement>& movements, int number) {
    for (BookMovement& m : movements)
        if (m.number == number)
            return m;
    // A mistyped number stops the test here instead of leaving the book unchanged.
    throw std::logic_error("no movement " + std::to_string(number));
}

// Each row starts from an accepted book and aims at one rule. A sale's amount is the base: 12 % of
// 500 is 60, so 61 is refused. An expense's amount includes its IVA: 121 less a quota of 20 leaves
// the base of 101 in the message. The rows for IVA at 5 % and 16 % also carry the amount that fits
// the rate (25 on 500, 16.69 within 121), so the rate alone is wrong.
const RefusedCase refusedCases[] = {
    {"HolderNifWithASeparator", false, [](BookHolder& h, auto&) { h.nif = "12345678-Z"; },
     "  - Titular: el NIF «12345678-Z» no tiene la forma de un NIF (validación 2)."},
    {"HolderWithoutName", false, [](BookHolder& h, auto&) { h.name.clear(); },
     "  - Titular: falta el nombre (APELLIDOS, NOMBRE) o tiene una barra «/»."},
    {"UnknownActivity", false, [](BookHolder& h, auto&) { h.activityCode = "B07"; },
     "  - Titular: la actividad «B07» no es una de B01 a B06 ni de A01 a A05 (validación 16 de ingresos, 17 "
     "de "
     "gastos)."},
    {"IaeActivityWithoutHeading", false, [](BookHolder& h, auto&) { h.activityCode = "A02"; },
     "  - Titular: el grupo o epígrafe del IAE «» falta: una actividad A lo necesita (validación 16 de "
     "ingresos, 17 de gastos)."},
    {"DateAfterToday", false,
     [](auto&, auto& ms) {
         // One day after today but still in 2025: a date in 2026 would fall outside the book and
         // not be checked.
         movementNumber(ms, 9).date = bookDay(2025, 12, 31);
         movementNumber(ms, 9).description = "Seguro futuro";
     },
     "  - N 9, 31/12/2025, Seguro futuro: la fecha es posterior a hoy (validación 25 de gastos)."},
    {"OtherNifOfEightCharacters", false, [](auto&, auto& ms) { movementNumber(ms, 5).otherNif = "A9800006"; },
     "  - N 5, 20/03/2025, Gasoil: el NIF «A9800006» no tiene la forma de un NIF (validación 2 de gastos)."},
    {"NameLongerThanForty", false,
     [](auto&, auto& ms) { movementNumber(ms, 2).otherName = std::string(41, 'X'); },
     "  - N 2, 10/02/2025, Trigo: el nombre de la otra parte tiene más de 40 caracteres (validación 4)."},
    {"IncomeConceptOutOfList", false, [](auto&, auto& ms) { movementNumber(ms, 3).conceptCode = "I10"; },
     "  - N 3, 05/03/2025, Subvención PAC: el concepto de ingreso «I10» no es uno de I01 a I09 (validación "
     "10 "
     "de ingresos)."},
    {"ExpenseConceptG21", false, [](auto&, auto& ms) { movementNumber(ms, 9).conceptCode = "G21"; },
     "  - N 9, 03/11/2025, Seguro: el concepto de gasto «G21» no es uno de los del libro de gastos "
     "(validación "
     "11 de gastos)."},
    {"ExpenseWithoutConcept", false, [](auto&, auto& ms) { movementNumber(ms, 9).conceptCode.clear(); },
     "  - N 9, 03/11/2025, Seguro: falta el concepto de gasto (validación 11 de gastos)."},
    {"G06AfterItsLastQuarter", false, [](auto&, auto& ms) { movementNumber(ms, 9).conceptCode = "G06"; },
     "  - N 9, 03/11/2025, Seguro: el concepto G06 solo vale hasta el primer trimestre de 2024: use G45 o "
     "G46 "
     "(validación 11 de gastos)."},
    {"AmountBeyondTwelveDigits", false, [](auto&, auto& ms) { movementNumber(ms, 3).amount = 1e10; },
     "  - N 3, 05/03/2025, Subvención PAC: el importe no cabe en el libro (como mucho 9.999.999.999,99; "
     "validación 3)."},
    {"CompensationOfNinePercent", false, [](auto&, auto& ms) { movementNumber(ms, 2).compensationRate = 9; },
     "  - N 2, 10/02/2025, Trigo: la compensación es del 9 %: solo puede ser del 12 % o del 10,5 % "
     "(validación "
     "39 de ingresos)."},
    {"CompensationNotTwelvePercentOfTheBase", false,
     [](auto&, auto& ms) { movementNumber(ms, 2).compensationAmount = 61; },
     "  - N 2, 10/02/2025, Trigo: la compensación 61,00 no es el 12 % de la base 500,00 (validación 21 de "
     "ingresos)."},
    {"CompensationAndIvaTogether", true, [](auto&, auto& ms) { movementNumber(ms, 8).ivaRate = 10; },
     "  - N 8, 14/08/2025, Corderos: una venta no lleva a la vez compensación e IVA."},
    {"IvaOnAReagpSale", false,
     [](auto&, auto& ms) {
         // The compensation is taken off first and 50 is 10 % of 500, so neither having both nor a
         // wrong amount can cause the refusal.
         movementNumber(ms, 2) = withIva(withCompensation(movementNumber(ms, 2), 0, 0), 10, 50);
     },
     "  - N 2, 10/02/2025, Trigo: en el régimen especial (REAGP) una venta lleva compensación, no IVA."},
    {"IvaAmountNotTheRateOfTheBase", false, [](auto&, auto& ms) { movementNumber(ms, 5).ivaAmount = 20; },
     "  - N 5, 20/03/2025, Gasoil: la cuota de IVA 20,00 no es el 21 % de la base 101,00 (validación 33 de "
     "gastos)."},
    {"IvaRateOfFivePercentIn2025", true,
     [](auto&, auto& ms) { movementNumber(ms, 2) = withIva(movementNumber(ms, 2), 5, 25); },
     "  - N 2, 10/02/2025, Trigo: el tipo de IVA del 5 % no vale el 10/02/2025 (validación 39 de ingresos)."},
    {"ExpenseIvaRateOfSixteenPercent", false,
     [](auto&, auto& ms) { movementNumber(ms, 5) = withIva(movementNumber(ms, 5), 16, 16.69); },
     "  - N 5, 20/03/2025, Gasoil: el tipo de IVA del 16 % no vale el 20/03/2025 (validación 38 de gastos)."},
    {"UnifiedSaleWithoutIva", true,
     [](auto&, auto& ms) { movementNumber(ms, 2) = withIva(movementNumber(ms, 2), 0, 0); },
     "  - N 2, 10/02/2025, Trigo: el tipo de IVA del 0 % no vale el 10/02/2025 (validación 39 de ingresos)."},
    {"SaleWithoutNifAboveThreeThousand", false,
     [](auto&, auto& ms) {
         movementNumber(ms, 8).otherNif.clear();
         movementNumber(ms, 8).amount = 3000;
         // This is 10.5 % of 3000, so the compensation itself is right. The total of 3315 passes
         // the limit, although the base of 3000 alone does not exceed it.
         movementNumber(ms, 8).compensationAmount = 315;
     },
     "  - N 8, 14/08/2025, Corderos: falta el NIF del destinatario: una factura sin él no puede pasar de "
     "3.000,00 (validación 34 de ingresos)."},
    {"ExpenseWithoutNifAboveThreeThousand", false,
     [](auto&, auto& ms) {
         movementNumber(ms, 9).otherNif.clear();
         // One cent over the limit: this expense has no IVA, so the amount is the whole invoice.
         movementNumber(ms, 9).amount = 3000.01;
     },
     "  - N 9, 03/11/2025, Seguro: falta el NIF del expedidor: una factura sin él no puede pasar de "
     "3.000,00 "
     "(validación 27 de gastos)."},
};

class RefusedBook : public ::testing::TestWithParam<RefusedCase> {};

// Proves that the unchanged book passes, applies the row's change, looks for the row's line in the
// text from checkBook, then gives the same book to writeBook, which must refuse it too.
TEST_P(RefusedBook, IsRefusedWithItsMessageAndWritesNothing) {
    const RefusedCase& c = GetParam();
    BookHolder holder = c.unified ? generalHolder() : reagpHolder();
    std::vector<BookMovement> movements = c.unified ? generalYear() : reagpYear();
    // Without this, a fault in the fixtures could pass for the row's own refusal. ASSERT stops
    // before the change is made.
    ASSERT_EQ(refusal(holder, movements), "(accepted)");
    c.change(holder, movements);
    const std::string message = refusal(holder, movements);
    EXPECT_EQ(message.rfind("No se ha escrito el libro: corrija antes estos datos.\n", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;

    // A folder for each case keeps tests run in parallel from seeing each other's files in the
    // emptiness check.
    const fs::path folder = fs::temp_directory_path() / ("zalvo-refused-" + std::string(c.name));
    fs::create_directories(folder);
    EXPECT_THROW(writeBook(holder, movements, 2025, 4, today, folder.string(), folder.string()), BookRefused);
    EXPECT_TRUE(fs::is_empty(folder)) << "a refused book left a file";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EachCheck, RefusedBook, ::testing::ValuesIn(refusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) {
                             // Puts the row's name in the test's name in place of an index, so a
                             // single row can be picked with a filter.
                             return std::string(param.param.name);
                         });

// Every fault of the book at once, holder first, then movements in the order of the file.
TEST(RefusedBookMessage, ListsEveryMovementToMendByNumberDateAndDescription) {
    BookHolder holder = reagpHolder();
    holder.nif = "1234567Z";
    std::vector<BookMovement> movements = reagpYear();
    movementNumber(movements, 9).otherNif.clear();
    movementNumber(movements, 9).amount = 3500;
    movementNumber(movements, 5).conceptCode = "X";
    // Outside the year: not the book's business.
    movementNumber(movements, 10).conceptCode = "X";
    // Compares the whole text, so an extra line, another order or a newline at the end fails.
    // Movement 5 comes before 9 although it was changed after it, and movement 10, dated 8/1/2026,
    // adds nothing.
    EXPECT_EQ(refusal(holder, movements),
              "No se ha escrito el libro: corrija antes estos datos.\n"
              "  - Titular: el NIF «1234567Z» no tiene la forma de un NIF (validación 2).\n"
              "  - N 5, 20/03/2025, Gasoil: el concepto de gasto «X» no es uno de los del libro de gastos "
              "(validación 11 de gastos).\n"
              "  - N 9, 03/11/2025, Seguro: falta el NIF del expedidor: una factura sin él no puede pasar de "
              "3.000,00 (validación 27 de gastos).");
}

// Date cells start in 1900: an earlier book would hold its dates as numbers of another day.
TEST(RefusedBookMessage, AYearBefore1900IsRefused) {
    // The sale lies in the year asked for, so it is not left out as a movement of another year.
    std::vector<BookMovement> movements = {
        withParty(sale(1, bookDay(1899, 5, 1), "Trigo", 10), "B98000001", "C")};
    EXPECT_THROW(checkBook(reagpHolder(), movements, 1899, 4, today), BookRefused);
}

// Nine characters, with a capital letter in the first place, the last or both, and digits in the
// rest: X1234567L passes, while 123456789 has no letter and b98000001 has a small one.
TEST(NifForm, LetterFirstOrLastAndDigitsBetween) {
    const std::pair<const char*, bool> cases[] = {
        {"12345678Z", true},  {"B98000001", true},   {"X1234567L", true},  {"Q2827003A", true},
        {"12345678", false},  {"123456789", false},  {"A-1234567", false}, {"b98000001", false},
        {"AB1234567", false}, {"12345678ZZ", false}, {"", false},          {"1234 678Z", false},
    };
    for (const auto& [nif, valid] : cases)
        EXPECT_EQ(hasNifForm(nif), valid) << nif;
}

// The import's 4 MB: a book beyond the limit is refused whole, nothing written.
TEST(BookSize, ABookBeyondTheImportLimitIsRefused) {
    const fs::path folder = fs::temp_directory_path() / "zalvo-books-size";
    fs::create_directories(folder);
    try {
        // The last argument lowers the limit to 1000, so the small farm year is already too big
        // and no book of 4 MB has to be built.
        writeBook(reagpHolder(), reagpYear(), 2025, 4, today, folder.string(), folder.string(), 1000);
        // Reached when nothing is thrown; ADD_FAILURE does not end the test, so the folder is
        // still removed below.
        ADD_FAILURE() << "a book beyond the limit was written";
    } catch (const BookRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("como mucho 4 MB"), std::string::npos) << refused.what();
    }
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

} // namespace
