// The books' workbook read back from its XML, cell by cell, against rows written by hand from the
// agency's column design.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BookFixtures.h"
#include "XlsxCells.h"
#include "fiscal/books/BookWorkbook.h"

namespace fs = std::filesystem;

namespace {

// kind: 'y' a whole number (the exercise), 's' text, 'n' an amount or rate with two decimals, 'd' a date.
struct Expected {
    // The letters of the cell's reference. expectRows joins them to the row number to form the
    // lookup key, so "AE" on the first data row looks for "AE3".
    const char* column;
    char kind;
    // Held as text for each kind. An 'n' value is parsed before it is compared, so "60.5" matches
    // a stored "60.50", while 'y', 's' and 'd' values must match character for character.
    const char* value;
};
using ExpectedRow = std::vector<Expected>;

// Owns a fresh directory for as long as the object lives and deletes it with everything inside.
// Copying is disabled because the first copy destroyed would remove the folder under the other. A
// test must keep the object alive until its last read of the workbook.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zalvo-books-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string. If
        // it fails, path_ stays empty and the destructor finds nothing to remove.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not report a failed removal by throwing. An
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Cuts the reference at its first digit: "AE12" gives "AE". Callers also use the length of the
// result to get at the rest, the row number "12".
std::string columnOf(const std::string& ref) {
    return ref.substr(0, ref.find_first_of("0123456789"));
}

// Every data row from row 3 holds exactly the expected cells, with their types and formats.
void expectRows(const std::string& path, int sheet, const std::vector<ExpectedRow>& rows) {
    // An unreadable sheet gives an empty map, so each expected cell is then reported as missing.
    const auto cells = xlsxSheetCells(path, sheet);
    // Rows 1 and 2 are the headers, so the expected row at index 0 is compared with sheet row 3.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(r + 3);
        SCOPED_TRACE("sheet " + std::to_string(sheet) + " row " + row);
        std::vector<std::string> expectedColumns;
        for (const Expected& e : rows[r]) {
            expectedColumns.emplace_back(e.column);
            const auto found = cells.find(e.column + row);
            if (found == cells.end()) {
                ADD_FAILURE() << "no cell " << e.column << row << " (expected " << e.value << ")";
                // Goes on with the next column instead of ending the test, so one run reports all
                // the cells missing from the row.
                continue;
            }
            const XlsxCell& cell = found->second;
            SCOPED_TRACE(std::string("cell ") + e.column + row);
            switch (e.kind) {
            case 's':
                EXPECT_EQ(cell.kind, 's');
                EXPECT_EQ(cell.text, e.value);
                break;
            case 'y':
                EXPECT_EQ(cell.kind, 'n');
                EXPECT_EQ(cell.text, e.value);
                EXPECT_EQ(cell.format, "General");
                break;
            case 'n':
                EXPECT_EQ(cell.kind, 'n');
                // Compared as numbers, because the stored text may write the same amount in
                // another way. The format is checked apart, since it alone decides that two
                // decimals are shown.
                EXPECT_DOUBLE_EQ(std::stod(cell.text), std::stod(e.value));
                EXPECT_EQ(cell.format, "#,##0.00");
                break;
            // A date is stored as a plain day count, so its kind is 'n' as for an amount. Only the
            // cell's format makes it a date, and a wrong one would show the bare serial number.
            case 'd':
                EXPECT_EQ(cell.kind, 'n');
                EXPECT_EQ(serialAsDate(cell.text), e.value);
                EXPECT_EQ(cell.format, "dd/mm/yyyy");
                break;
            }
        }
        // The opposite direction: a column left out of the expected row must hold no value in the
        // sheet. This is why the tables below omit empty columns instead of listing them.
        for (const auto& [ref, cell] : cells) {
            // The whole row part is compared, so row "3" does not also pick up the cells of rows
            // 13 or 30.
            if (ref.substr(columnOf(ref).size()) == row) {
                EXPECT_NE(std::find(expectedColumns.begin(), expectedColumns.end(), columnOf(ref)),
                          expectedColumns.end())
                    << "unexpected cell " << ref << " = " << cell.text;
            }
        }
    }
    // The row just after the last expected one must be empty. With five expected rows that is row
    // 8.
    const std::string after = std::to_string(rows.size() + 3);
    for (const auto& [ref, cell] : cells)
        EXPECT_NE(ref.substr(columnOf(ref).size()), after) << "a row more than expected: " << ref;
}

// The first two rows belong to one sale, with the same date, party, K and L: an I01 row for 500
// and an I05 row for 60. The withholding, 2 % of 500 = 10, is in AE and AF of the I01 row only, so
// that adding up the column does not count it twice. V is likewise absent from the I05 rows. The
// quarter in B follows the date in I: 14/08/2025 is 3T.
const std::vector<ExpectedRow> reagpIncome = {
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I01"},
     {"H", 'n', "500"},
     {"I", 'd', "10/02/2025"},
     {"K", 's', "A"},
     {"L", 's', "17"},
     {"P", 's', "B98000001"},
     {"Q", 's', "COOPERATIVA SAN ISIDRO"},
     {"U", 'n', "500"},
     {"V", 'n', "500"},
     {"AE", 'n', "2"},
     {"AF", 'n', "10"}},
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I05"},
     {"H", 'n', "60"},
     {"I", 'd', "10/02/2025"},
     {"K", 's', "A"},
     {"L", 's', "17"},
     {"P", 's', "B98000001"},
     {"Q", 's', "COOPERATIVA SAN ISIDRO"},
     {"U", 'n', "60"}},
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "SF"},
     {"G", 's', "I03"},
     {"H", 'n', "2000"},
     {"I", 'd', "05/03/2025"},
     {"P", 's', "Q2827003A"},
     {"Q", 's', "FONDO ESPAÑOL DE GARANTIA AGRARIA"},
     {"U", 'n', "2000"},
     {"V", 'n', "2000"}},
    {{"A", 'y', "2025"},
     {"B", 's', "3T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I01"},
     {"H", 'n', "1000"},
     {"I", 'd', "14/08/2025"},
     {"P", 's', "B98000002"},
     {"Q", 's', "CARNICAS DEL SUR SL"},
     {"U", 'n', "1000"},
     {"V", 'n', "1000"}},
    {{"A", 'y', "2025"},
     {"B", 's', "3T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I05"},
     {"H", 'n', "105"},
     {"I", 'd', "14/08/2025"},
     {"P", 's', "B98000002"},
     {"Q", 's', "CARNICAS DEL SUR SL"},
     {"U", 'n', "105"}},
};

// Here an invoice's IVA is an expense of its own, so an invoice with IVA takes two rows. The first
// has the base in H and the breakdown in Z to AC, as in 100 + 21 = 121 or 55 + 5.5 = 60.5. The G25
// row repeats date and number, has the IVA in H and leaves the breakdown out. The insurance has no
// IVA, so it takes one row with 300 in both Z and AA.
const std::vector<ExpectedRow> reagpExpenses = {
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "G03"},
     {"H", 'n', "100"},
     {"I", 'd', "20/03/2025"},
     {"K", 's', "F-2025-311"},
     {"N", 's', "1"},
     {"R", 's', "A98000006"},
     {"S", 's', "ESTACION DE SERVICIO SL"},
     {"Z", 'n', "121"},
     {"AA", 'n', "100"},
     {"AB", 'n', "21"},
     {"AC", 'n', "21"}},
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "G25"},
     {"H", 'n', "21"},
     {"I", 'd', "20/03/2025"},
     {"K", 's', "F-2025-311"},
     {"N", 's', "1"},
     {"R", 's', "A98000006"},
     {"S", 's', "ESTACION DE SERVICIO SL"}},
    {{"A", 'y', "2025"},
     {"B", 's', "2T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F2"},
     {"G", 's', "G01"},
     {"H", 'n', "55"},
     {"I", 'd', "02/05/2025"},
     {"N", 's', "2"},
     {"Z", 'n', "60.5"},
     {"AA", 'n', "55"},
     {"AB", 'n', "10"},
     {"AC", 'n', "5.5"}},
    {{"A", 'y', "2025"},
     {"B", 's', "2T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F2"},
     {"G", 's', "G25"},
     {"H", 'n', "5.5"},
     {"I", 'd', "02/05/2025"},
     {"N", 's', "2"}},
    {{"A", 'y', "2025"},
     {"B", 's', "4T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "G20"},
     {"H", 'n', "300"},
     {"I", 'd', "03/11/2025"},
     {"N", 's', "3"},
     {"R", 's', "A28000001"},
     {"S", 's', "SEGUROS DEL CAMPO SA"},
     {"Z", 'n', "300"},
     {"AA", 'n', "300"}},
};

// With IVA charged, the first sale needs one row only: H keeps the base of 500, and U is the
// total, 500 + 50 = 550, with the 10 % and its 50 in W and X. The August sale has R 19 and still
// gets an I05 row for its 105, which is 10.5 % of 1000. Its I01 row shows 1105 in U, and the I05
// row leaves S and the columns from U on empty.
const std::vector<ExpectedRow> generalIncome = {
    {{"A", 'y', "2025"}, {"B", 's', "1T"},  {"C", 's', "B"},         {"D", 's', "01"},
     {"F", 's', "F1"},   {"G", 's', "I01"}, {"H", 'n', "500"},       {"I", 'd', "10/02/2025"},
     {"K", 's', "A"},    {"L", 's', "17"},  {"P", 's', "B98000001"}, {"Q", 's', "COOPERATIVA SAN ISIDRO"},
     {"R", 's', "01"},   {"S", 's', "S1"},  {"U", 'n', "550"},       {"V", 'n', "500"},
     {"W", 'n', "10"},   {"X", 'n', "50"},  {"AE", 'n', "2"},        {"AF", 'n', "10"}},
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "SF"},
     {"G", 's', "I03"},
     {"H", 'n', "2000"},
     {"I", 'd', "05/03/2025"},
     {"P", 's', "Q2827003A"},
     {"Q", 's', "FONDO ESPAÑOL DE GARANTIA AGRARIA"},
     {"R", 's', "01"},
     {"S", 's', "N1"},
     {"U", 'n', "2000"},
     {"V", 'n', "2000"}},
    {{"A", 'y', "2025"},
     {"B", 's', "3T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I01"},
     {"H", 'n', "1000"},
     {"I", 'd', "14/08/2025"},
     {"P", 's', "B98000002"},
     {"Q", 's', "CARNICAS DEL SUR SL"},
     {"R", 's', "19"},
     {"S", 's', "S1"},
     {"U", 'n', "1105"},
     {"V", 'n', "1000"},
     {"W", 'n', "10.5"},
     {"X", 'n', "105"}},
    {{"A", 'y', "2025"},
     {"B", 's', "3T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "I05"},
     {"H", 'n', "105"},
     {"I", 'd', "14/08/2025"},
     {"P", 's', "B98000002"},
     {"Q", 's', "CARNICAS DEL SUR SL"},
     {"R", 's', "19"}},
};

const std::vector<ExpectedRow> generalExpenses = {
    {{"A", 'y', "2025"},
     {"B", 's', "1T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "G03"},
     {"H", 'n', "100"},
     {"I", 'd', "20/03/2025"},
     {"K", 's', "F-2025-311"},
     {"M", 'd', "20/03/2025"},
     {"N", 's', "1"},
     {"R", 's', "A98000006"},
     {"S", 's', "ESTACION DE SERVICIO SL"},
     {"T", 's', "01"},
     {"U", 's', "N"},
     {"V", 's', "N"},
     {"Z", 'n', "121"},
     {"AA", 'n', "100"},
     {"AB", 'n', "21"},
     {"AC", 'n', "21"},
     {"AD", 'n', "21"}},
    // A simplified invoice's IVA is not deducted: it is an expense of its own.
    {{"A", 'y', "2025"},
     {"B", 's', "2T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F2"},
     {"G", 's', "G01"},
     {"H", 'n', "55"},
     {"I", 'd', "02/05/2025"},
     {"M", 'd', "02/05/2025"},
     {"N", 's', "2"},
     {"T", 's', "01"},
     {"U", 's', "N"},
     {"V", 's', "N"},
     {"Z", 'n', "60.5"},
     {"AA", 'n', "55"},
     {"AB", 'n', "10"},
     {"AC", 'n', "5.5"},
     {"AD", 'n', "0"}},
    {{"A", 'y', "2025"},
     {"B", 's', "2T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F2"},
     {"G", 's', "G25"},
     {"H", 'n', "5.5"},
     {"I", 'd', "02/05/2025"},
     {"M", 'd', "02/05/2025"},
     {"N", 's', "2"},
     {"T", 's', "01"},
     {"U", 's', "N"},
     {"V", 's', "N"}},
    {{"A", 'y', "2025"},
     {"B", 's', "4T"},
     {"C", 's', "B"},
     {"D", 's', "01"},
     {"F", 's', "F1"},
     {"G", 's', "G20"},
     {"H", 'n', "300"},
     {"I", 'd', "03/11/2025"},
     {"M", 'd', "03/11/2025"},
     {"N", 's', "3"},
     {"R", 's', "A28000001"},
     {"S", 's', "SEGUROS DEL CAMPO SA"},
     {"T", 's', "01"},
     {"U", 's', "N"},
     {"V", 's', "N"},
     {"Z", 'n', "300"},
     {"AA", 'n', "300"}},
};

// One run of the parameterised test: what goes into writeBook and what must be read back. The
// expected tables are held by pointer to the constants above, so copying a case does not copy
// them.
struct BookCase {
    const char* name;
    BookHolder holder;
    std::vector<BookMovement> movements;
    const char* fileName;
    // The sheet names in workbook order with one space between them, the form in which
    // xlsxSheetNames returns them.
    const char* sheets;
    const std::vector<ExpectedRow>* income;
    const std::vector<ExpectedRow>* expenses;
};

class BookWorkbook : public ::testing::TestWithParam<BookCase> {};

TEST_P(BookWorkbook, RowsMatchTheDesignCellByCell) {
    const BookCase& c = GetParam();
    TempFolder folder;
    // Closing at quarter 4 takes in the whole year. The returned path lies inside the temporary
    // folder, so the folder has to outlive the reads below.
    const std::string path = writeBook(c.holder, c.movements, 2025, 4, bookDay(2026, 1, 20),
                                       folder.path().string(), folder.path().string());
    EXPECT_EQ(fs::path(path).filename().string(), c.fileName);
    // Stops here when there is no file, since the reads would otherwise come back empty and bury
    // the cause under a failure for each cell.
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(xlsxSheetNames(path), c.sheets);
    expectRows(path, 1, *c.income);
    expectRows(path, 2, *c.expenses);
}

// The two file names differ in a single letter, D for the income tax book and T for the unified
// one. The last argument turns each case's name into the end of its test name, where GoogleTest
// accepts only letters, digits and underscores, so names must not contain spaces.
INSTANTIATE_TEST_SUITE_P(
    BothBookTypes, BookWorkbook,
    ::testing::Values(BookCase{"IncomeTaxOnly", reagpHolder(), reagpYear(),
                               "202512345678ZDGARCIA LOPEZ, JUAN.xlsx", "INGRESOS GASTOS", &reagpIncome,
                               &reagpExpenses},
                      BookCase{"Unified", generalHolder(), generalYear(),
                               "202512345678ZTGARCIA LOPEZ, JUAN.xlsx", "EXPEDIDAS_INGRESOS RECIBIDAS_GASTOS",
                               &generalIncome, &generalExpenses}),
    [](const ::testing::TestParamInfo<BookCase>& param) { return std::string(param.param.name); });

// Up to the second quarter: the third and fourth quarters' movements stay out, the first two whole.
TEST(BookWorkbookQuarters, ABookUpToAQuarterHoldsEveryMovementFromJanuary) {
    TempFolder folder;
    const std::string path = writeBook(reagpHolder(), reagpYear(), 2025, 2, bookDay(2025, 7, 1),
                                       folder.path().string(), folder.path().string());
    // The three 1T rows of income; the sheet has nothing for 2T. expectRows also requires row 6 to
    // be empty, which is where a third-quarter sale would show up.
    expectRows(path, 1, {reagpIncome[0], reagpIncome[1], reagpIncome[2]});
    // Two rows of 1T and two of 2T. Row 7 must be empty, so the 4T insurance may not appear.
    expectRows(path, 2, {reagpExpenses[0], reagpExpenses[1], reagpExpenses[2], reagpExpenses[3]});
}

// The template's two header rows, texts and merged ranges, on both sheets.
std::string aeatFolder() {
    // Tries the folder one level above the source directory and then two levels above, and the
    // first that holds the template wins. ZALVO_SOURCE_DIR has to be a string literal, because it
    // is joined to the next literal at compile time.
    for (const char* candidate : {ZALVO_SOURCE_DIR "/../shared/aeat", ZALVO_SOURCE_DIR "/../../shared/aeat"})
        if (fs::exists(fs::path(candidate) / "PLANTILLA_LIBROS_UNIFICADOS.xlsx"))
            return candidate;
    // An empty result means the template was not found, and the caller skips its test.
    return {};
}

// Makes two lists comparable whatever their order: "C1:E1 A1:B1" and "A1:B1 C1:E1" give the same
// text. Repeated words are kept, so a range listed twice still shows as a difference.
std::string sortedWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words{std::istream_iterator<std::string>(in),
                                   std::istream_iterator<std::string>()};
    std::sort(words.begin(), words.end());
    std::string joined;
    for (const std::string& w : words)
        joined += w + " ";
    return joined;
}

TEST(BookWorkbookHeaders, AreTheTemplatesTwoRows) {
    const std::string aeat = aeatFolder();
    if (aeat.empty())
        GTEST_SKIP()
            << "the agency's template (shared/aeat/PLANTILLA_LIBROS_UNIFICADOS.xlsx) is not beside the "
               "checkout";
    const std::string templatePath = aeat + "/PLANTILLA_LIBROS_UNIFICADOS.xlsx";
    TempFolder folder;
    // The unified template is the reference, so the book has to be written for the general regime
    // holder.
    const std::string path = writeBook(generalHolder(), generalYear(), 2025, 4, bookDay(2026, 1, 20),
                                       folder.path().string(), folder.path().string());
    for (int sheet : {1, 2}) {
        SCOPED_TRACE("sheet " + std::to_string(sheet));
        const auto ours = xlsxSheetCells(path, sheet);
        const auto theirs = xlsxSheetCells(templatePath, sheet);
        int compared = 0;
        for (const auto& [ref, cell] : theirs) {
            const std::string row = ref.substr(columnOf(ref).size());
            // Only the two header rows are compared; whatever the template holds further down is
            // ignored.
            if (row != "1" && row != "2")
                continue;
            ++compared;
            const auto found = ours.find(ref);
            // Has to be an ASSERT: the next line dereferences the iterator, which must not be the
            // end of the map.
            ASSERT_NE(found, ours.end()) << ref << " = " << cell.text;
            EXPECT_EQ(found->second.text, cell.text) << ref;
        }
        // Guards against a comparison of nothing. If the template could not be read, its map would
        // be empty and the loop above would pass without checking a single header.
        EXPECT_GT(compared, 20);
        for (const auto& [ref, cell] : ours) {
            const std::string row = ref.substr(columnOf(ref).size());
            if (row == "1" || row == "2") {
                EXPECT_TRUE(theirs.count(ref))
                    << "a header the template lacks: " << ref << " = " << cell.text;
            }
        }
        // The order in which a file lists its merged ranges has no meaning, so both lists are
        // sorted first.
        EXPECT_EQ(sortedWords(xlsxMergedRanges(path, sheet)),
                  sortedWords(xlsxMergedRanges(templatePath, sheet)));
    }
}

} // namespace

namespace {

// LibreOffice opens the book and reads its cells with their types: the date shown as a date, the
// exercise as a whole number, the codes as written.
TEST(BookWorkbookInLibreOffice, ConvertsToCsvWithItsCellsTyped) {
    if (std::system("command -v libreoffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed: the conversion to CSV is not tried";
    TempFolder folder;
    const std::string path = writeBook(reagpHolder(), reagpYear(), 2025, 4, bookDay(2026, 1, 20),
                                       folder.path().string(), folder.path().string());
    // The converter writes its output to the current directory, hence the cd. Pointing HOME at the
    // temporary folder keeps the user's own LibreOffice profile out of the test and lets the new
    // one be deleted with the folder. 44 and 34 are the character codes of the comma and the
    // double quote used in the CSV. The single quotes hold together the file name, which contains
    // spaces and a comma.
    const std::string command =
        "cd '" + folder.path().string() + "' && HOME='" + folder.path().string() +
        "' libreoffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' '" + path +
        "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream csv(folder.path() / "202512345678ZDGARCIA LOPEZ, JUAN.csv");
    // The header cells hold line breaks: the data rows are the lines that start with the exercise.
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);)
        if (line.rfind("2025,", 0) == 0)
            rows.push_back(line);
    // The conversion writes the first sheet only, so these are the five rows of reagpIncome. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(rows.size(), 5u);
    // Each column without a cell leaves an empty field, such as E between "01" and "F1". The
    // amount appears as 500.00 and the date as 10/02/2025 only if the cell formats were
    // understood.
    EXPECT_EQ(rows[0],
              "2025,1T,B,01,,F1,I01,500.00,10/02/2025,,A,17,,,,B98000001,COOPERATIVA SAN ISIDRO,,,,500.00,"
              "500.00,,,,,,,,,2.00,10.00,,,,");
    // The grouping comma in 2,000.00 is also the field separator, so the exporter puts the amount
    // in quotes.
    EXPECT_EQ(
        rows[2],
        "2025,1T,B,01,,SF,I03,\"2,000.00\",05/03/2025,,,,,,,Q2827003A,FONDO ESPAÑOL DE GARANTIA AGRARIA,,,,"
        "\"2,000.00\",\"2,000.00\",,,,,,,,,,,,,,");
}

} // namespace
