/*
 * Runs computeYearlyTotals from a movement file on disk through to finished rows, then reads the
 * year table back, either whole as text lines of year and total or cell by cell. Each test builds
 * its own pair of tables, and several call the function twice on the same pair to show that the
 * second result does not depend on the first. The failure cases check the message together with
 * the rows that stay posted. A generated file is also totalled a second time by a plain loop, and
 * the result must be identical. The last test covers the unit label alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

#include "ChartTestSupport.h"
#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearlyTotals.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

namespace {

// Both tables get their fields in the constructor, because computeYearlyTotals receives them
// already designed. In the year table column 0 is the year and column 1 its total.
struct ChartTables {
    TMemTable movements{"TablaMovimientos"};
    TMemTable years{"TablaTemporal"};
    ChartTables() {
        designMovementTable(movements);
        designYearTable(years);
    }
};

// Returns text in both outcomes, so a case that expects success can sit in the same parameter
// table as failures, with "(no error)" as its message. Only ZalvoError is caught; another
// exception type escapes and fails the test.
std::string messageOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const ZalvoError& error) {
        return error.what();
    }
    return "(no error)";
}

// Golden year tables: ZALVO_UPDATE_GOLDEN=1 rewrites them from the current results for review.
void expectGolden(const std::string& actual, const std::string& goldenPath) {
    // The variable only has to exist; its value is not looked at, so 0 also rewrites. In this mode
    // nothing is compared and the test passes.
    if (std::getenv("ZALVO_UPDATE_GOLDEN")) {
        // Binary mode keeps line ends as they are, so the later comparison is byte for byte. The
        // temporary stream closes at the end of the statement.
        std::ofstream(goldenPath, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readText(goldenPath)) << goldenPath;
}

struct GoldenCase {
    // Serves twice: as the file name under mixed/expected and, with its hyphens replaced, as the
    // test name.
    const char* golden;
    // A function rather than a value, so the selection is built when the test runs and not while
    // the suites are being registered.
    std::function<ChartSelection()> selection;
};

class MixedFileTotals : public testing::TestWithParam<GoldenCase> {};

TEST_P(MixedFileTotals, MatchGoldenYearTable) {
    ChartTables tables;
    computeYearlyTotals("2000", "2009", GetParam().selection(), tables.movements, tables.years,
                        chartFixture("mixed"));
    expectGolden(yearTableText(tables.years),
                 std::string(ZALVO_CHART_FIXTURES) + "/mixed/expected/" + GetParam().golden + ".txt");
}

// The fixture holds the boundary days of 2005, 31 December 2004, a lower-case "i", a type code with a
// trailing blank, DESC "trigo" beside "Trigo", an intake without DESC and sales of 0.1 and 0.2.
INSTANTIATE_TEST_SUITE_P(
    Selections, MixedFileTotals,
    testing::Values(GoldenCase{"ingreso-productos", [] { return incomeSelection("Ingreso Productos"); }},
                    GoldenCase{"ventas", [] { return incomeSelection("Ventas"); }},
                    GoldenCase{"otros", [] { return incomeSelection("Otros"); }},
                    GoldenCase{"ventas-minusculas", [] { return incomeSelection("ventas"); }},
                    GoldenCase{"gastos", [] { return expenseSelection(); }},
                    GoldenCase{"producto-Trigo", [] { return productSelection(FileText("Trigo")); }},
                    GoldenCase{"producto-trigo", [] { return productSelection(FileText("trigo")); }},
                    GoldenCase{"sin-producto", [] { return productSelection(std::nullopt); }}),
    [](const testing::TestParamInfo<GoldenCase>& testInfo) {
        // GoogleTest accepts only letters, digits and underscores here, so "ingreso-productos"
        // becomes "ingreso_productos". Names must also be unique: "producto-Trigo" and
        // "producto-trigo" stay apart by case alone.
        std::string name = testInfo.param.golden;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(YearlyTotals, BoundaryDaysBelongToTheirYear) {
    ChartTables tables;
    computeYearlyTotals("2004", "2013", incomeSelection("Ingreso Productos"), tables.movements, tables.years,
                        chartFixture("mixed"));
    // ASSERT stops the test here when the count is wrong, so the reads of rows 0 to 9 below run
    // only if those rows exist.
    ASSERT_EQ(tables.years.RecordCount(), 10);
    EXPECT_EQ(tables.years.valueAt(0, 0).integer, 2004);
    EXPECT_EQ(tables.years.valueAt(0, 1).number, 100); // 31/12/2004 only
    EXPECT_EQ(tables.years.valueAt(1, 1).number, 50);  // 01/01 12.5 + 31/12 7.5 + "trigo" 30
    EXPECT_EQ(tables.years.valueAt(9, 0).integer, 2013);
}

TEST(YearlyTotals, WithoutFileTenRowsOfZeroAndAnEmptyMovementTable) {
    ScratchFolder folder;
    ChartTables tables;
    // Fills both tables first, so the zeros and the empty movement table expected below can only
    // come from the second call having cleared them. The ranges overlap in 2000 to 2004.
    computeYearlyTotals("2000", "2009", expenseSelection(), tables.movements, tables.years,
                        chartFixture("mixed"));
    computeYearlyTotals("1995", "2004", expenseSelection(), tables.movements, tables.years,
                        folder.file("Movimientos.DATA"));
    EXPECT_EQ(yearTableText(tables.years), "1995;0\n1996;0\n1997;0\n1998;0\n1999;0\n"
                                           "2000;0\n2001;0\n2002;0\n2003;0\n2004;0\n");
    EXPECT_TRUE(tables.movements.Active());
    EXPECT_EQ(tables.movements.RecordCount(), 0);
    // The field design must survive a run without a file; only the rows go.
    EXPECT_EQ(tables.movements.FieldCount(), 7);
}

TEST(YearlyTotals, ReloadsTheMovementTableEveryTime) {
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::filesystem::copy_file(chartFixture("no-amount"), file);
    ChartTables tables;
    computeYearlyTotals("2000", "2009", incomeSelection("Otros"), tables.movements, tables.years, file);
    EXPECT_EQ(tables.movements.RecordCount(), 4);
    // The same path now holds other contents, so anything remembered by file name would show up as
    // 4 rows instead of 15. Without overwrite_existing the copy would fail, because the target is
    // already there.
    std::filesystem::copy_file(chartFixture("mixed"), file,
                               std::filesystem::copy_options::overwrite_existing);
    // Expenses over the earlier no-amount rows end in a conversion error, as
    // CountedMovementWithoutAmount shows, so getting through also proves that the new rows were
    // used.
    EXPECT_NO_THROW(
        computeYearlyTotals("2000", "2009", expenseSelection(), tables.movements, tables.years, file));
    EXPECT_EQ(tables.movements.RecordCount(), 15);
    EXPECT_EQ(tables.years.valueAt(5, 1).number, 99.99);
}

TEST(YearlyTotals, EndBelowStartLeavesTheYearTableEmpty) {
    ChartTables tables;
    computeYearlyTotals("2000", "2009", expenseSelection(), tables.movements, tables.years,
                        chartFixture("mixed"));
    // The ten rows of the first call must go even though this range has no year to post, and the
    // table must end in browse state with no row half entered.
    computeYearlyTotals("2009", "2000", expenseSelection(), tables.movements, tables.years,
                        chartFixture("mixed"));
    EXPECT_EQ(tables.years.RecordCount(), 0);
    EXPECT_EQ(tables.years.State(), TDataSetState::dsBrowse);
}

TEST(YearlyTotals, YearsBelowOneHundredAreTakenLiterally) {
    ChartTables tables;
    computeYearlyTotals("5", "14", incomeSelection("Otros"), tables.movements, tables.years,
                        chartFixture("year-five"));
    ASSERT_EQ(tables.years.RecordCount(), 10);
    // The fixture has 7 in year 5 and 11 in year 2005. Expanding "5" to 2005 would give 11 in this
    // first run.
    EXPECT_EQ(tables.years.valueAt(0, 0).integer, 5);
    EXPECT_EQ(tables.years.valueAt(0, 1).number, 7);
    computeYearlyTotals("2005", "2014", incomeSelection("Otros"), tables.movements, tables.years,
                        chartFixture("year-five"));
    EXPECT_EQ(tables.years.valueAt(0, 1).number, 11);
}

// What each failure says and which rows stay posted.
struct FailureCase {
    const char* name;
    const char* fixture; // empty: no file
    // Both years stay text, as computeYearlyTotals takes them, so that "20a5" and an empty string
    // can be cases too.
    const char* desde;
    const char* hasta;
    std::function<ChartSelection()> selection;
    const char* message;
    // Expected rows as year;total lines, for the years finished before the failure; empty when the
    // first year already fails.
    const char* rowsLeft;
};

class ComputationFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ComputationFailures, ThrowMessageAndKeepCompletedYears) {
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    ChartTables tables;
    const std::string file = *c.fixture ? chartFixture(c.fixture) : folder.file("Movimientos.DATA");
    EXPECT_EQ(messageOf([&] {
                  computeYearlyTotals(c.desde, c.hasta, c.selection(), tables.movements, tables.years, file);
              }),
              c.message);
    EXPECT_EQ(yearTableText(tables.years), c.rowsLeft);
    // A row begun for the failing year must not be left pending in the table.
    EXPECT_NE(tables.years.State(), TDataSetState::dsInsert);
}

// Years are posted one by one, so the failing year decides what remains. From 9995 to 10004 five
// rows stand before 10000 cannot be made a date; from -3 the first year fails and none do. A
// missing amount or an overflow in 2003 leaves 2000 to 2002. A movement without a date stops the
// first year whatever its own year would be.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputationFailures,
    testing::Values(
        FailureCase{"YearAbove9999WithMovements", "mixed", "9995", "10004", [] { return expenseSelection(); },
                    "'01/01/10000' no es una fecha válida", "9995;0\n9996;0\n9997;0\n9998;0\n9999;0\n"},
        FailureCase{"NegativeYearWithMovements", "mixed", "-3", "6", [] { return expenseSelection(); },
                    "'01/01/-3' no es una fecha válida", ""},
        FailureCase{"MovementWithoutDateStopsTheFirstYear", "no-date", "2000", "2009",
                    [] { return incomeSelection("nada"); }, "Conversión de variante inválida", ""},
        FailureCase{"CountedMovementWithoutAmount", "no-amount", "2000", "2009",
                    [] { return expenseSelection(); }, "Conversión de variante inválida",
                    "2000;0\n2001;10\n2002;0\n"},
        FailureCase{"UnreadableFileWritesNoRow", "unreadable", "2000", "2009",
                    [] { return expenseSelection(); },
                    "Unknown field type (Fecha) in CSV file. (FECHA=Fecha,0,\"FECHA\",\"\",10)", ""},
        FailureCase{"YearTotalPastTheLargestNumber", "overflow", "2000", "2009",
                    [] { return expenseSelection(); },
                    "El total del año 2003 es demasiado grande para representarlo en el gráfico.",
                    "2000;0\n2001;10\n2002;0\n"},
        FailureCase{"LetterInStartYear", "mixed", "20a5", "2014", [] { return expenseSelection(); },
                    "'20a5' no es un valor entero válido", ""},
        FailureCase{"EmptyEndYear", "mixed", "2005", "", [] { return expenseSelection(); },
                    "'' no es un valor entero válido", ""}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(YearlyTotals, UnreadableYearTouchesNoTable) {
    ChartTables tables;
    computeYearlyTotals("2000", "2009", expenseSelection(), tables.movements, tables.years,
                        chartFixture("mixed"));
    // The ten years and fifteen movements of the first call must survive, which requires both year
    // texts to be parsed before either table is cleared or reloaded.
    EXPECT_THROW(computeYearlyTotals("", "2009", expenseSelection(), tables.movements, tables.years,
                                     chartFixture("no-date")),
                 ZalvoError);
    EXPECT_EQ(tables.years.RecordCount(), 10);
    EXPECT_EQ(tables.movements.RecordCount(), 15);
}

TEST(YearlyTotals, OutOfRangeYearsWithoutMovementsGetZeroRows) {
    ScratchFolder folder;
    ChartTables tables;
    // The same range fails at 10000 when there are movements. With an empty movement table no date
    // has to be formed for the year, so all ten rows are posted with zero.
    computeYearlyTotals("9995", "10004", expenseSelection(), tables.movements, tables.years,
                        folder.file("Movimientos.DATA"));
    ASSERT_EQ(tables.years.RecordCount(), 10);
    EXPECT_EQ(tables.years.valueAt(9, 0).integer, 10004);
    computeYearlyTotals("-9", "0", expenseSelection(), tables.movements, tables.years,
                        folder.file("Movimientos.DATA"));
    EXPECT_EQ(tables.years.valueAt(0, 0).integer, -9);
    EXPECT_EQ(tables.years.RecordCount(), 10);
}

TEST(YearlyTotals, UncountedMovementWithoutAmountIsHarmless) {
    ChartTables tables;
    // With expenses this same fixture stops at 2003. Here all ten years are finished, so an amount
    // is read only for movements the selection counts.
    computeYearlyTotals("2000", "2009", incomeSelection("Otros"), tables.movements, tables.years,
                        chartFixture("no-amount"));
    EXPECT_EQ(tables.years.RecordCount(), 10);
}

// The totals are sums per year in file order; many generated movements, compared with a plain walk of the
// whole table for each year, must agree to the last bit.
TEST(YearlyTotals, TotalsEqualAWalkPerYearBitForBit) {
    CopyKeeper keeper;
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    {
        TMemTable source("TablaMovimientos");
        designMovementTable(source);
        // A fixed seed repeats the same number sequence on each run, so a failure can be
        // reproduced.
        std::mt19937 random(7);
        const char* codes[] = {"I", "V", "O", "G"};
        for (int i = 0; i < 3000; ++i) {
            source.Append();
            // Years run from 1998 to 2011, so some movements fall outside the requested 2000 to
            // 2009 at both ends. Days stop at 28, which exists in each month, so makeDay has a
            // date to give.
            source.FieldByName("FECHA").SetAsDate(
                *makeDay(1998 + static_cast<int>(random() % 14), 1 + random() % 12, 1 + random() % 28));
            source.FieldByName("TIPO").SetAsString(FileText::fromBytes(codes[random() % 4]));
            source.FieldByName("DESC").SetAsString(FileText::fromBytes(random() % 2 ? "Trigo" : "Avena"));
            // Multiples of 2^-20 below 4096, which a double holds exactly.
            source.FieldByName("PESO").SetAsFloat(std::ldexp(static_cast<double>(random()), -20));
            // Thousandths such as 12.345 mostly have no exact binary form, so adding them in
            // another order can change the last bit of a total. This is what makes file order
            // matter.
            source.FieldByName("PRECIOTOT").SetAsFloat(static_cast<double>(random() % 100000) / 1000.0);
            source.Post();
        }
        SaveTextFile(source, file, keeper);
    }
    ChartTables tables;
    for (const ChartSelection& selection : {incomeSelection("Ingreso Productos"), incomeSelection("Ventas"),
                                            productSelection(FileText("Trigo"))}) {
        computeYearlyTotals("2000", "2009", selection, tables.movements, tables.years, file);
        // The walk reads the rows computeYearlyTotals has just loaded, not the source table, so
        // any rounding in the text file affects both sides alike.
        const TMemTable& m = tables.movements;
        for (int row = 0; row < 10; ++row) {
            const int year = 2000 + row;
            // Dates are compared as day counts from 1 January 1970, the form in which column 0
            // holds them. For 2005 the limits are 12784 and 13148, both included.
            const std::int64_t first = makeDay(year, 1, 1)->time_since_epoch().count();
            const std::int64_t last = makeDay(year, 12, 31)->time_since_epoch().count();
            double total = 0;
            for (int r = 0; r < m.RecordCount(); ++r) {
                const std::int64_t day = m.valueAt(r, 0).integer;
                if (day < first || day > last || m.valueAt(r, 1).text != selection.tipo->bytes())
                    continue;
                // The description is dereferenced only when the selection asks for a match, since
                // otherwise it may be unset. The comparison is by bytes, so case matters.
                if (selection.matchDesc && m.valueAt(r, 2).text != selection.desc->bytes())
                    continue;
                // The selection's added member is used directly as a column index of the movement
                // table, so its values must follow that table's field order.
                total += m.valueAt(r, static_cast<int>(selection.added)).number;
            }
            // Exact equality on purpose: EXPECT_DOUBLE_EQ would let a difference of a few last
            // bits through.
            EXPECT_EQ(tables.years.valueAt(row, 1).number, total) << year;
        }
    }
}

// A file whose FECHA or amount is stored in another type is read by the table's own date and number
// reading; a text that is no date or number fails as a variant conversion.
struct OtherTypeCase {
    const char* name;
    // Replaces the whole FECHA entry of the header, name included, as in "FECHA=Integer,0".
    const char* fechaDefinition;
    const char* amountDefinition;
    // Raw record lines with quoted values and CRLF ends; the amount is the seventh value.
    const char* records;
    const char* message;
    const char* rows;
};

class OtherFieldTypes : public testing::TestWithParam<OtherTypeCase> {};

TEST_P(OtherFieldTypes, AreReadAsTheTableReadsThem) {
    const OtherTypeCase& c = GetParam();
    std::string header = data_file_headers::movements;
    // 12 and, below, 17 are the lengths of the searched texts, not of their replacements, which
    // may be longer. If the shared header no longer contains one of these texts, find returns npos
    // and replace throws, so a changed header cannot go unnoticed.
    header.replace(header.find("FECHA=Date,0"), 12, c.fechaDefinition);
    header.replace(header.find("PRECIOTOT=Float,0"), 17, c.amountDefinition);
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    // Binary mode keeps the CRLF ends, and the temporary stream closes with this statement, so the
    // file is complete before it is read.
    std::ofstream(file, std::ios::binary) << header << c.records;
    ChartTables tables;
    EXPECT_EQ(messageOf([&] {
                  computeYearlyTotals("2004", "2006", expenseSelection(), tables.movements, tables.years,
                                      file);
              }),
              c.message);
    EXPECT_EQ(yearTableText(tables.years), c.rows);
}

// Two movements on day 12847 give 2.5 + 1 = 3.5 in 2005. Day numbers of plus or minus 1e300 match
// no year and raise nothing, while 12847.5 still counts in 2005. An amount stored as text uses the
// decimal comma, "2,5", where a Float field uses the point. Unreadable text leaves no rows at all:
// "mucho" belongs to 2005, yet 2004 is not posted either, unlike a missing amount, which keeps the
// years before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherFieldTypes,
    testing::Values(
        // 12847 is 5 March 2005.
        OtherTypeCase{"DayNumbers", "FECHA=Integer,0", "PRECIOTOT=Float,0",
                      "\"12847\",\"G\",,,,,\"2.5\"\r\n\"12847\",\"G\",,,,,\"1\"\r\n", "(no error)",
                      "2004;0\n2005;3.5\n2006;0\n"},
        OtherTypeCase{"DayNumbersFarBeyondAnyDate", "FECHA=Float,0", "PRECIOTOT=Float,0",
                      "\"1e300\",\"G\",,,,,\"1\"\r\n\"-1e300\",\"G\",,,,,\"1\"\r\n"
                      "\"12847.5\",\"G\",,,,,\"2\"\r\n",
                      "(no error)", "2004;0\n2005;2\n2006;0\n"},
        OtherTypeCase{"DateTexts", "FECHA=String,10", "PRECIOTOT=String,10",
                      "\"05/03/2005\",\"G\",,,,,\"2,5\"\r\n", "(no error)", "2004;0\n2005;2.5\n2006;0\n"},
        OtherTypeCase{"NoDateText", "FECHA=String,10", "PRECIOTOT=Float,0",
                      "\"05/03/2005\",\"G\",,,,,\"2\"\r\n\"mañana\",\"G\",,,,,\"2\"\r\n",
                      "Conversión de variante inválida", ""},
        OtherTypeCase{"NoNumberText", "FECHA=Date,0", "PRECIOTOT=String,10",
                      "\"05/03/2004\",\"G\",,,,,\"2\"\r\n\"05/03/2005\",\"G\",,,,,\"mucho\"\r\n",
                      "Conversión de variante inválida", ""}),
    [](const testing::TestParamInfo<OtherTypeCase>& testInfo) { return std::string(testInfo.param.name); });

// Only an exact upper-case K gives kilograms; lower case, other codes and a missing unit all fall
// back to "Unidades".
TEST(ChartSelection, UnitLabel) {
    EXPECT_EQ(unitLabelText(FileText("K")), "Kilógramos");
    EXPECT_EQ(unitLabelText(FileText("U")), "Unidades");
    EXPECT_EQ(unitLabelText(FileText("k")), "Unidades");
    EXPECT_EQ(unitLabelText(std::nullopt), "Unidades");
}

} // namespace
