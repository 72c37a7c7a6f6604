#include <gtest/gtest.h>

#include "cli/MovementCsv.h"
#include "data/Errors.h"

namespace {

constexpr const char* header = "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n";

Day day(int year, unsigned month, unsigned dayOfMonth) {
    return *makeDay(year, month, dayOfMonth);
}

} // namespace

// A two-digit year is the one ending in those digits within today's year - 80 ... today's year + 19,
// whatever the clock says: the day is given.
TEST(MovementCsv, TwoDigitYearsFallInTheWindowAroundTheGivenDay) {
    struct Case {
        Day today;
        const char* date;
        Day expected;
    } cases[] = {
        {day(2026, 12, 15), "03/01/30", day(2030, 1, 3)}, // exported in 2026: 2030
        {day(2026, 12, 15), "3/1/45", day(2045, 1, 3)},   // today + 19, the last of the window
        {day(2026, 12, 15), "03/01/46", day(1946, 1, 3)}, // today - 80, the first
        {day(2026, 1, 1), "29/02/00", day(2000, 2, 29)},  // the century's leap day
        {day(2090, 6, 1), "01/01/09", day(2109, 1, 1)},   // later days move the window
        {day(2090, 6, 1), "01/01/10", day(2010, 1, 1)},
        {day(2026, 12, 15), "03/01/1930", day(1930, 1, 3)}, // four digits are what they say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const MovementCsv read =
            readMovementCsv(std::string(header) + c.date + ";G;Abono;;;;1\r\n", "f.csv", c.today);
        ASSERT_EQ(read.movements.size(), 1u);
        EXPECT_EQ(read.movements[0].date, c.expected);
        EXPECT_EQ(read.twoDigitYears, std::string(c.date).size() < 10 ? 1u : 0u);
        EXPECT_EQ(read.latestYear - read.earliestYear, 99);
    }
    // The window's ends are told to the user.
    const MovementCsv read =
        readMovementCsv(std::string(header) + "1/1/21;G;A;;;;1\r\n", "f.csv", day(2026, 1, 1));
    EXPECT_EQ(read.earliestYear, 1946);
    EXPECT_EQ(read.latestYear, 2045);
    EXPECT_THROW(readMovementCsv(std::string(header) + "29/02/01;G;A;;;;1\r\n", "f.csv", day(2026, 1, 1)),
                 ZalvoError);
}

TEST(MovementCsv, NumbersAsSpreadsheetsWriteThem) {
    struct Case {
        const char* cell;
        std::optional<double> expected;
    } cases[] = {
        {"1.234,56 €", 1234.56},
        {"-1.234.567,5", -1234567.5},
        {"1.234.567", 1234567.0},
        {"0,125", 0.125},
        {"1,5E-5", 1.5e-5},
        {"1E15", 1e15},
        {"", std::nullopt},
        {" 7 ", 7.0},
        // An exponent makes one number of it: its dot is a decimal point, never thousands.
        {"1.234E-5", 1.234e-5},
        {"1.234E5", 123400.0},
        {"-2.5e3", -2500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const MovementCsv read = readMovementCsv(
            std::string(header) + "01/01/2024;V;Trigo;1;1;1;" + c.cell + "\r\n", "f.csv", day(2026, 1, 1));
        EXPECT_EQ(read.movements.at(0).precioTot, c.expected);
    }
}

// Each refused row names its line and column, says why, and imports nothing; a huge cell is quoted by its
// first 60 characters and its length.
TEST(MovementCsv, RowsTheWindowsCouldNotLeaveAreRefused) {
    const std::string huge(10 << 20, 'x');
    struct Case {
        std::string row;
        std::string message;
    } cases[] = {
        {";G;Abono;0;0;0;3", "Línea 2, columna 1 (FECHA): la fecha está vacía"},
        {"01/01/2024;G;Abono;0;0;0;2,2250738585072014E-308",
         "Línea 2, columna 7 (PRECIOTOT): '2,2250738585072014E-308' no es cero, pero es demasiado pequeño"},
        {"01/01/2024;G;Abono;0;0;0;1.234,5E3", "Línea 2, columna 7 (PRECIOTOT): '1.234,5E3' no es un número"},
        {"01/01/2024;G;Abono;" + huge + ";0;0;3",
         "Línea 2, columna 4 (PESO): '" + std::string(60, 'x') + "…' (10485760 caracteres) no es un número"},
        {"01/01/2024;G;\"A\x1B]0;x\x07B\";0;0;0;3", "Línea 2, columna 3 (DESC): el texto 'A\\x1B]0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.substr(0, 80));
        try {
            readMovementCsv(std::string(header) + c.row + "\r\n", "f.csv", day(2026, 1, 1));
            ADD_FAILURE() << "imported";
        } catch (const ZalvoError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message.substr(0, 300);
            EXPECT_LT(message.size(), 400u);
            EXPECT_NE(message.find("No se ha importado nada."), std::string::npos);
        }
    }
}
