/*
 * Builds movement files as strings, writes them to a scratch folder and computes yearly totals
 * from them in two ways, by scanning the lines and by loading the table. run() turns a computation
 * into an Outcome of plain strings, failures included, so the two ways can be compared part by
 * part. The next group calls the header reader and the scan directly, in that order, since the
 * scan needs the position where the header ended. The last tests keep one set of tables over
 * several operations, to check that a scan leaves them usable.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ChartTestSupport.h"
#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/MovementScan.h"
#include "charts/core/YearlyTotals.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/KeptCopies.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

// The straight scan of the movement file against the table's reader: on every file, tricky or broken,
// both must give the same message, the same year rows and the same movement table; and the scan must
// really be taken on the files it is made for.

namespace {

struct Tables {
    TMemTable movements{"TablaMovimientos"};
    TMemTable years{"TablaTemporal"};
    Tables() {
        designMovementTable(movements);
        designYearTable(years);
    }
};

// Every value of every record, exactly (numbers in their shortest exact form), and the table's state.
std::string movementDump(const TMemTable& table) {
    // The current record and the incomplete flag are part of the dump, so two tables with equal
    // records still differ if their state does.
    std::string text = "active=" + std::to_string(table.Active()) +
                       " fields=" + std::to_string(table.FieldCount()) +
                       " incomplete=" + std::to_string(table.loadIncomplete()) +
                       " current=" + std::to_string(table.currentIndex()) + "\n";
    if (!table.Active())
        return text;
    for (int row = 0; row < table.RecordCount(); ++row) {
        for (int f = 0; f < table.FieldCount(); ++f) {
            const FieldValue value = table.valueAt(row, f);
            // Null is kept apart from empty text, which appears as [] below; confusing the two
            // would hide a difference that product selection depends on.
            if (value.isNull) {
                text += "<null>";
            } else if (table.Fields(f).Kind() == ValueKind::Float) {
                // The shortest exact form of a double takes at most 24 characters, so 40 suffice
                // and the error code needs no check.
                char digits[40];
                text.append(digits, std::to_chars(digits, digits + sizeof digits, value.number).ptr);
            } else if (table.Fields(f).Kind() == ValueKind::Date) {
                text += std::to_string(value.integer);
            } else {
                text += "[" + value.text + "]";
            }
            text += '|';
        }
        text += '\n';
    }
    return text;
}

struct Outcome {
    std::string message;
    std::string years;
    std::string movements;
    std::string reading; // "scan", "load", or "throws" when the computation failed
};

Outcome run(const std::string& file, const std::string& desde, const std::string& hasta,
            const ChartSelection& selection, MovementReading wanted) {
    // New tables for this run, so nothing left by the first way of reading can hide a difference
    // in the second.
    Tables tables;
    Outcome outcome;
    try {
        const MovementReading reading =
            computeYearlyTotals(desde, hasta, selection, tables.movements, tables.years, file, wanted);
        // The returned value says which way was taken, which need not be the one asked for: a scan
        // request on another layout reports "load".
        outcome.reading = reading == MovementReading::Scan ? "scan" : "load";
    } catch (const ZalvoError& error) {
        outcome.message = error.what();
        outcome.reading = "throws";
    }
    // Taken after a failure too, so the rows written before the exception are compared as well.
    outcome.years = yearTableText(tables.years);
    outcome.movements = movementDump(tables.movements);
    return outcome;
}

// Many ordinary lines around the interesting ones, so the scan splits the file between its two threads.
std::string filler(int lines, int year) {
    std::string text;
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies in a long chain of "+".
    for (int i = 0; i < lines; ++i) {
        // For i = 0 and year 2003 the text is "01/01/2003","I","Trigo","0.25","0","1.5","0.1", and
        // for i = 9 the date is "10/01/2003". Days stay within 1 to 28 and months within 1 to 9,
        // so each date exists.
        text += '"';
        text += i % 28 < 9 ? "0" : "";
        text += std::to_string(i % 28 + 1) + "/0" + std::to_string(i % 9 + 1) + "/";
        text += std::to_string(year + i % 3);
        text += "\",\"";
        // The four type codes take turns, so a selection of one type has to skip the lines of the
        // other three.
        text += "IVOG"[i % 4];
        text += R"(","Trigo",")" + std::to_string(i % 97) + R"(.25","0","1.5",")";
        text += std::to_string(i % 13) + ".1\",\r\n";
    }
    return text;
}

struct ScanCase {
    const char* name;
    std::function<std::string()> file; // the whole file
    std::function<ChartSelection()> selection;
    const char* desde;
    const char* hasta;
    const char* expected; // the way the computation takes on this file: "scan", "load" or "throws"
};

std::string withHeader(const std::string& records) {
    return data_file_headers::movements + records;
}

ChartSelection sales() {
    return incomeSelection("Ventas");
}
ChartSelection intakes() {
    return incomeSelection("Ingreso Productos");
}
ChartSelection expenses() {
    return expenseSelection();
}

class ScanAgainstReader : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanAgainstReader, SameMessageRowsAndMovementTable) {
    const ScanCase& c = GetParam();
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << c.file();
    const Outcome scanned = run(file, c.desde, c.hasta, c.selection(), MovementReading::Scan);
    const Outcome loaded = run(file, c.desde, c.hasta, c.selection(), MovementReading::Load);
    EXPECT_EQ(scanned.message, loaded.message);
    EXPECT_EQ(scanned.years, loaded.years);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two dumps of some 20,000
    // lines.
    EXPECT_TRUE(scanned.movements == loaded.movements) << "movement tables differ";
    // Without this check a scan that quietly fell back to loading would pass the comparisons
    // above.
    EXPECT_EQ(scanned.reading, c.expected) << scanned.message;
}

// The first record ends in a comma and the second does not, and both forms are read. The closing
// line break lets a case append further records.
const std::string twoSales = "\"05/03/2005\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"0.1\",\r\n"
                             "\"10/03/2005\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"0.2\"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ScanAgainstReader,
    testing::Values(
        ScanCase{"EmptyFile", [] { return std::string(); }, sales, "2000", "2009", "scan"},
        ScanCase{"HeaderOnly", [] { return withHeader(""); }, sales, "2000", "2009", "scan"},
        ScanCase{"TwoSales", [] { return withHeader(twoSales); }, sales, "2000", "2009", "scan"},
        ScanCase{"LineFeedsOnlyAndBlankLines",
                 [] {
                     std::string text = withHeader("\n\r\n" + twoSales + "\r\n\n");
                     // Removes the carriage returns from the header as well, so the whole file
                     // ends its lines with line feeds alone.
                     std::erase(text, '\r');
                     return text;
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{"ByteZeroEndsALine",
                 [] {
                     // The escape \0 ends before the x, which is no octal digit, so the text holds
                     // a zero byte followed by an x outside the quotes of the second record.
                     static const char lines[] =
                         "\"05/03/2005\",\"V\",\"a\",\"0\",\"0\",\"0\",\"3\"\0x\"06/03/"
                         "2005\",\"V\",\"b\",\"0\",\"0\",\"0\",\"4\"";
                     // The length is given because a string built from the pointer alone would
                     // stop at the zero byte; the 1 taken off is the literal's own terminator.
                     return withHeader(std::string(lines, sizeof lines - 1));
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{"NullsAndFewerValues",
                 [] {
                     // Covers values left out between commas, a record that stops after two values
                     // and one with nine, two more than a full record has. In the last record the
                     // number fields are empty strings, which is no error as long as nothing needs
                     // them.
                     return withHeader(
                         "\"05/03/2005\",,,\"1\",,,\"7\",\r\n"
                         "\"05/03/2005\",\"V\",,,,,\"8\"\r\n"
                         "\"06/03/2005\",\"V\"\r\n"
                         "\"07/03/2005\",\"V\",\"x\",\"1\",\"2\",\"3\",\"9\",\"extra\",\"more\"\r\n"
                         "\"08/03/2005\",\"G\",\"x\",\"\",\"\",\"\",\"5\",\r\n");
                 },
                 expenses, "2000", "2009", "scan"},
        ScanCase{"CountedWithoutAmount",
                 [] { return withHeader(twoSales + "\"06/03/2006\",\"V\",\"x\",\"0\",\"0\",\"0\",\r\n"); },
                 sales, "2000", "2009", "throws"},
        ScanCase{"CountedWithEmptyAmount",
                 [] { return withHeader("\"06/03/2006\",\"V\",\"x\",\"0\",\"0\",\"0\",\"\"\r\n"); }, sales,
                 "2000", "2009", "throws"},
        ScanCase{"UncountedWithoutAmountIsFine",
                 [] { return withHeader("\"06/03/2006\",\"G\",\"x\",\"0\",\"0\",\"0\",\r\n" + twoSales); },
                 sales, "2000", "2009", "scan"},
        ScanCase{"MovementWithoutDate",
                 [] { return withHeader(twoSales + ",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"); }, sales,
                 "2000", "2009", "throws"},
        ScanCase{"EmptyDate",
                 [] { return withHeader("\"\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n" + twoSales); }, sales,
                 "2000", "2009", "throws"},
        ScanCase{
            "ImpossibleDate",
            [] { return withHeader(twoSales + "\"31/02/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"); },
            sales, "2000", "2009", "throws"},
        ScanCase{"ShortAndBlankDates",
                 [] {
                     return withHeader("\"5/3/05\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"
                                       "\" 6 / 3 / 2005 \",\"V\",\"x\",\"0\",\"0\",\"0\",\"2\"\r\n");
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{
            "BadNumberInAnUnusedField",
            [] { return withHeader(twoSales + "\"06/03/2006\",\"G\",\"x\",\"abc\",\"0\",\"0\",\"1\"\r\n"); },
            sales, "2000", "2009", "throws"},
        ScanCase{"NumberForms",
                 [] {
                     // The third amount is the largest finite double; the others are too small to
                     // change it in the sum, so the year total stays finite and the case does not
                     // throw.
                     return withHeader(
                         "\"05/03/2005\",\"V\",\"x\",\"1E5\",\"-0\",\" 12.5 \",\"1.5e-3\"\r\n"
                         "\"05/03/2005\",\"V\",\"x\",\"0.1\",\"0\",\"0\",\"1234567890123456789\"\r\n"
                         "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1.7976931348623157E308\"\r\n"
                         "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"-0.000000000000000000001\"\r\n"
                         "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"+7\"\r\n");
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{"TooLargeANumber",
                 [] { return withHeader("\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1E999\"\r\n"); },
                 sales, "2000", "2009", "throws"},
        ScanCase{"YearTotalPastTheLargestNumber",
                 [] {
                     // Each amount is a valid number by itself, but their sum overflows to
                     // infinity, so the failure comes from the total and not from reading.
                     return withHeader(
                         "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1.7976931348623157E308\"\r\n"
                         "\"06/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1.7976931348623157E308\"\r\n");
                 },
                 sales, "2000", "2009", "throws"},
        ScanCase{"QuotingAndEscapesInTheProductName",
                 [] {
                     // The first seven powers of two serve as quantities, so whatever set of
                     // records is counted has a total of its own. The selection spells the first
                     // two names decoded: the doubled quote as one, %% as a percent sign, %c%n as
                     // carriage return and line feed, and %x unchanged.
                     return withHeader(
                         "\"05/03/2005\",\"I\",\"Tri\"\"go, 50%% %c%n%x\",\"1\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",\"Tri\"\"go, 50%% %c%n%x\",\"2\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",\"Trigo%0 cut here\",\"4\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",\"Trigo\",\"8\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",\"trigo\",\"16\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",\"\",\"32\",\"0\",\"0\",\"0\"\r\n"
                         "\"05/03/2005\",\"I\",,\"64\",\"0\",\"0\",\"0\"\r\n");
                 },
                 [] { return productSelection(FileText::fromBytes("Tri\"go, 50% \r\n%x")); }, "2000", "2009",
                 "scan"},
        ScanCase{"ProductNameCutAtAByteZero",
                 [] {
                     // If the name is cut at %0 it equals "Trigo" and the total is 4 + 8 = 12;
                     // uncut it would be 8.
                     return withHeader("\"05/03/2005\",\"I\",\"Trigo%0 cut here\",\"4\",\"0\",\"0\",\"0\"\r\n"
                                       "\"05/03/2005\",\"I\",\"Trigo\",\"8\",\"0\",\"0\",\"0\"\r\n");
                 },
                 [] { return productSelection(FileText("Trigo")); }, "2000", "2009", "scan"},
        ScanCase{"ProductNameCutToItsSize",
                 [] {
                     // The field holds 40 characters, so the 45 letters must be cut before the
                     // comparison, or the record would not count.
                     return withHeader("\"05/03/2005\",\"I\",\"" + std::string(45, 'A') +
                                       "\",\"4\",\"0\",\"0\",\"0\"\r\n");
                 },
                 [] { return productSelection(FileText::fromBytes(std::string(40, 'A'))); }, "2000", "2009",
                 "scan"},
        ScanCase{"NoProductCountsOnlyAbsentDescriptions",
                 [] {
                     // An empty name and an absent one differ: without a product the total is 64,
                     // not 96.
                     return withHeader("\"05/03/2005\",\"I\",\"\",\"32\",\"0\",\"0\",\"0\"\r\n"
                                       "\"05/03/2005\",\"I\",,\"64\",\"0\",\"0\",\"0\"\r\n");
                 },
                 [] { return productSelection(std::nullopt); }, "2000", "2009", "scan"},
        ScanCase{"TypeCodes",
                 [] {
                     // Amounts of 1, 2, 4 and so on up to 32 give each spelling of the code its
                     // own bit in the total, so a disagreement about a single one shows.
                     return withHeader("\"05/03/2005\",\"V \",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"
                                       "\"05/03/2005\",\"v\",\"x\",\"0\",\"0\",\"0\",\"2\"\r\n"
                                       "\"05/03/2005\",\"VV\",\"x\",\"0\",\"0\",\"0\",\"4\"\r\n"
                                       "\"05/03/2005\",\"V%0\",\"x\",\"0\",\"0\",\"0\",\"8\"\r\n"
                                       "\"05/03/2005\",\"\"\"V\",\"x\",\"0\",\"0\",\"0\",\"16\"\r\n"
                                       "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"32\"\r\n");
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{"TextOutsideQuotesAndAnUnclosedQuote",
                 [] {
                     // The last quote of the second record is not closed, so its amount runs to
                     // the end of the line; as it is the last value, no later one is shifted.
                     return withHeader("x\"05/03/2005\",  \"V\"y\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"
                                       "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"2\r\n");
                 },
                 sales, "2000", "2009", "scan"},
        ScanCase{"UnclosedQuoteSwallowsTheNextComma",
                 [] { return withHeader("\"05/03/2005\",\"V\",\"unclosed,\"0\",\"0\",\"0\",\"4\"\r\n"); },
                 sales, "2000", "2009", "throws"},
        ScanCase{"BoundaryDays",
                 [] {
                     // The range is 2005 to 2014: the amounts 2 and 4 lie on its first and last
                     // day, 1 and 8 one day outside it.
                     return withHeader("\"31/12/2004\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n"
                                       "\"01/01/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"2\"\r\n"
                                       "\"31/12/2014\",\"V\",\"x\",\"0\",\"0\",\"0\",\"4\"\r\n"
                                       "\"01/01/2015\",\"V\",\"x\",\"0\",\"0\",\"0\",\"8\"\r\n");
                 },
                 sales, "2005", "2014", "scan"},
        ScanCase{"YearsAbove9999", [] { return withHeader(twoSales); }, sales, "9995", "10004", "throws"},
        ScanCase{"YearsBelowOne", [] { return withHeader(twoSales); }, sales, "-9", "0", "throws"},
        ScanCase{"YearsBelowOneWithoutDate",
                 [] { return withHeader(",\"V\",\"x\",\"0\",\"0\",\"0\",\"1\"\r\n" + twoSales); }, sales,
                 "-9", "0", "throws"},
        ScanCase{"LowerCaseClassCountsNothing", [] { return withHeader(twoSales); },
                 [] { return incomeSelection("ventas"); }, "2000", "2009", "scan"},
        ScanCase{"AnotherLayout",
                 [] {
                     std::string text = withHeader(twoSales);
                     // The replacement has the same length of 15 and alters one field size, which
                     // is enough for the scan to decline and the table to be loaded.
                     text.replace(text.find("\"TIPO=String,2,"), 15, "\"TIPO=String,3,");
                     return text;
                 },
                 sales, "2000", "2009", "load"},
        ScanCase{"ExtraField",
                 [] {
                     std::string text = withHeader(twoSales);
                     text.insert(text.find("\"@@TABLEDEF END@@\""),
                                 "\"NOTA=String,10,\"\"NOTA\"\",\"\"\"\",10\"\r\n");
                     return text;
                 },
                 sales, "2000", "2009", "load"},
        ScanCase{"UnknownFieldType",
                 [] {
                     std::string text = withHeader(twoSales);
                     // Type names are matched by case, so "date" is an unknown type and both ways
                     // fail on the header.
                     text.replace(text.find("FECHA=Date"), 10, "FECHA=date");
                     return text;
                 },
                 sales, "2000", "2009", "throws"},
        ScanCase{"RecordsWithoutDefinitions", [] { return "\"FECHA\",\"TIPO\",\r\n" + twoSales; }, sales,
                 "2000", "2009", "scan"},
        ScanCase{"ManyLinesOnBothThreads", [] { return withHeader(filler(20000, 2003)); }, intakes, "2000",
                 "2009", "scan"},
        ScanCase{"ManyLinesAndABadDateAtTheEnd",
                 [] {
                     // Day 0 does not exist. The record is the last of 20,001, so it falls to the
                     // second half of the split.
                     return withHeader(filler(20000, 2003) +
                                       "\"00/01/2005\",\"I\",\"x\",\"0\",\"0\",\"0\",\"1\"");
                 },
                 intakes, "2000", "2009", "throws"},
        ScanCase{"ManyLinesAndADatelessOneInTheMiddle",
                 [] {
                     return withHeader(filler(10000, 2003) + ",\"I\",\"x\",\"1\",\"0\",\"0\",\"1\"\r\n" +
                                       filler(10000, 2006));
                 },
                 intakes, "2000", "2009", "throws"},
        ScanCase{"ManyLinesAndAnIntakeWithoutQuantityInTheSecondHalf",
                 [] {
                     // An intake counts its quantity, so the absent one is an error; the 15,000
                     // lines before it put it in the second half.
                     return withHeader(filler(15000, 2003) +
                                       "\"01/01/2007\",\"I\",\"x\",,\"0\",\"0\",\"1\"\r\n" +
                                       filler(500, 2006));
                 },
                 intakes, "2000", "2009", "throws"}),
    [](const testing::TestParamInfo<ScanCase>& testInfo) { return std::string(testInfo.param.name); });

// The scan itself, on files a load refuses: it throws the load's own message, that of the first bad
// value in the file, wherever the two halves are split; and it reads no header of another layout.
struct BrokenCase {
    const char* name;
    std::function<std::string()> records;
};

class ScanErrors : public testing::TestWithParam<BrokenCase> {};

TEST_P(ScanErrors, ThrowTheLoadsMessageForTheFirstBadValue) {
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << withHeader(GetParam().records());
    TMemTable loaded("TablaMovimientos");
    std::string expected = "(no error)";
    try {
        // The expected message is taken from a real load, so the cases need no texts of their own.
        LoadTextFile(loaded, file);
    } catch (const ZalvoError& error) {
        expected = error.what();
    }
    // Makes sure the file really fails to load; otherwise two runs without an error would compare
    // equal.
    ASSERT_NE(expected, "(no error)");

    // A bad value must be reported whether or not its record counts, hence selections of two
    // classes and one that names no class.
    for (const ChartSelection& selection : {sales(), intakes(), incomeSelection("nada")}) {
        Tables tables;
        std::size_t start = 0;
        // Sets start to where the records begin. The returned text must stay alive during the
        // scan, which reads from it.
        const auto text = loadTextHeader(tables.movements, file, start);
        std::string message = "(no error)";
        try {
            scanMovementLines(text->text(), start, tables.movements, selection, 2000, 2009);
        } catch (const ZalvoError& error) {
            message = error.what();
        }
        EXPECT_EQ(message, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScanErrors,
    testing::Values(
        BrokenCase{"BadDateFirst", [] { return "\"31/02/2005\",\"V\"\r\n" + twoSales; }},
        BrokenCase{"BadNumberInAnUnusedField",
                   [] { return twoSales + "\"06/03/2006\",\"G\",\"x\",\"1\",\"abc\",\"0\",\"1\"\r\n"; }},
        BrokenCase{"FirstBadValueOfTheLineWins",
                   [] { return "\"05/03/2005\",\"V\",\"x\",\"1x\",\"2x\",\"3x\",\"4x\"\r\n"; }},
        BrokenCase{"AfterAMovementWithoutDate",
                   [] {
                       // A load refuses values while reading and knows nothing of counting, so the
                       // bad amount must be reported and not the earlier movement without a date.
                       return ",\"V\"\r\n" + twoSales +
                              "\"05/03/2005\",\"V\",\"x\",\"0\",\"0\",\"0\",\"1e\"\r\n";
                   }},
        BrokenCase{
            "AfterACountedMovementWithoutAmount",
            [] { return "\"05/03/2005\",\"I\",\"x\"\r\n" + filler(20000, 2003) + "\"0/1/2005\"\r\n"; }},
        BrokenCase{"InTheSecondHalf", [] { return filler(20000, 2003) + "\"05/03/2005\",,,\"--1\"\r\n"; }},
        BrokenCase{"InBothHalvesTheFirstWins",
                   [] {
                       // The two bad values fall in different halves, so the thread of the second
                       // may fail first in time; the message must still name "first".
                       return filler(100, 2003) + "\"05/03/2005\",,,\"first\"\r\n" + filler(20000, 2003) +
                              "\"05/03/2005\",,,\"second\"\r\n";
                   }}),
    [](const testing::TestParamInfo<BrokenCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(MovementScanLayout, AnotherLayoutIsNotScanned) {
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    // The added record is no date and would throw if the lines were read, so it shows that the
    // scan stops at the layout.
    std::string text = withHeader(twoSales + "\"bad\"\r\n");
    text.replace(text.find("\"DESC=String,40,"), 16, "\"DESC=String,41,");
    std::ofstream(file, std::ios::binary) << text;
    Tables tables;
    std::size_t start = 0;
    const auto bytes = loadTextHeader(tables.movements, file, start);
    const MovementScan scan = scanMovementLines(bytes->text(), start, tables.movements, sales(), 2000, 2009);
    EXPECT_EQ(scan.verdict, MovementScan::Verdict::NotScanned);
    EXPECT_EQ(scan.records, 0u);
}

// The file is read at every computation: a file changed between two keystrokes, same size and same
// modification time, gives the new totals and the new movements.
TEST(YearlyTotalsReading, AFileChangedBetweenTwoComputationsIsReadAfresh) {
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    const auto write = [&](const std::string& amount) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << withHeader(filler(20000, 2003) + R"("05/03/2005","V","x","0","0","0",")" + amount + "\"");
    };
    write("1000");
    const auto written = std::filesystem::last_write_time(file);
    Tables tables;
    EXPECT_EQ(computeYearlyTotals("2000", "2009", sales(), tables.movements, tables.years, file),
              MovementReading::Scan);
    // Row 5 is 2005 and column 1 its total, which already includes the filler's own sales of that
    // year.
    const double before = tables.years.valueAt(5, 1).number;

    write("3000");
    // Puts the old modification time back; with "1000" and "3000" equally long, neither size nor
    // time betrays the change.
    std::filesystem::last_write_time(file, written);
    EXPECT_EQ(computeYearlyTotals("2000", "2009", sales(), tables.movements, tables.years, file),
              MovementReading::Scan);
    EXPECT_EQ(tables.years.valueAt(5, 1).number, before + 2000);
    ASSERT_EQ(tables.movements.RecordCount(), 20001);
    EXPECT_EQ(tables.movements.valueAt(20000, 6).number, 3000);
}

// The movement table holds what the computation read even when its records are read late: appending,
// saving and a rollback work on them as on loaded ones.
TEST(YearlyTotalsReading, TheMovementTableWorksAfterAScan) {
    CopyKeeper keeper;
    ScratchFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << withHeader(filler(20000, 2003) + twoSales);
    Tables tables;
    ASSERT_EQ(computeYearlyTotals("2000", "2009", sales(), tables.movements, tables.years, file),
              MovementReading::Scan);
    TMemTable& movements = tables.movements;
    // This is the first use of the records after the scan, so they must be in the table before the
    // new one is added behind them: 20,000 + 2 + 1 = 20,003.
    movements.Append();
    movements.FieldByName("FECHA").SetAsDate(*makeDay(2006, 1, 1));
    movements.Post();
    ASSERT_EQ(movements.RecordCount(), 20003);
    EXPECT_EQ(movements.valueAt(20002, 0).integer, makeDay(2006, 1, 1)->time_since_epoch().count());
    EXPECT_EQ(movements.valueAt(20001, 6).number, 0.2);

    // The rollback has to bring the deleted first record back to its place, as the last check
    // confirms.
    movements.BeginTransaction();
    movements.First();
    movements.Delete();
    movements.RollbackTransaction();
    // The dump includes the current record, so the cursor goes to the first one to match a freshly
    // loaded table.
    movements.First();
    const std::string copy = folder.file("copia.DATA");
    SaveTextFile(movements, copy, keeper);
    TMemTable reloaded("TablaMovimientos");
    LoadTextFile(reloaded, copy);
    EXPECT_TRUE(movementDump(movements) == movementDump(reloaded)) << "the saved copy differs";
    TMemTable original("TablaMovimientos");
    LoadTextFile(original, file);
    EXPECT_EQ(movements.valueAt(0, 6).number, original.valueAt(0, 6).number);
}

} // namespace
