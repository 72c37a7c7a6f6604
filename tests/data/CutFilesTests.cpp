#include <set>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "data/CutFiles.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

namespace {

// Four movements as the program writes them: a doubled quote, a value without text, a field without
// value inside a line and at a line's end; the last record ends in a value, as most do.
const std::string records = "\"01/02/2024\",\"G\",\"Abono \"\"bueno\"\"\",\"0\",\"0\",\"0\",\"30\",\r\n"
                            "\"02/02/2024\",\"O\",\"\",,\"0\",\"1.5\",\"12\",\r\n"
                            "\"03/02/2024\",\"G\",\"Gasoil\",\"0\",\"0\",\"0\",,\r\n"
                            "\"04/02/2024\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"\r\n";
const std::string smallFile = data_file_headers::movements + records;
const std::string smallCatalogue = data_file_headers::products + "\"Trigo\",\"K\",\r\n\"Cebada\",\"K\",\r\n"
                                                                 "\"Huevos\",\"U\"\r\n";

std::unique_ptr<TMemTable> loaded(const TempFolder& folder, const std::string& bytes) {
    writeBytes(folder.file("Movimientos.DATA"), bytes);
    auto table = std::make_unique<TMemTable>("Movimientos");
    LoadTextFile(*table, folder.file("Movimientos.DATA"));
    return table;
}

} // namespace

TEST(CutFiles, TheLastLineRule) {
    struct Case {
        const char* line;
        bool ended;
        std::size_t fields;
        FileCut cut;
    } cases[] = {
        {R"("01/02/2024","G","Abo)", false, 7, FileCut::InsideLine},      // inside a quoted value
        {R"("01/02/2024","G",")", false, 7, FileCut::InsideLine},         // just after the opening quote
        {R"("01/02/2024","G","Abono "")", false, 7, FileCut::InsideLine}, // a doubled quote closes nothing
        {"\"02/02/202", false, 7, FileCut::InsideLine},                   // would read as the year 202
        {R"("01/02/2024","G")", false, 7, FileCut::InsideLine},           // closed, but 1 comma of 6
        {R"("02/02/2024","O","",,"0","1.5")", false, 7, FileCut::InsideLine},
        {"Gasoil", false, 7, FileCut::InsideLine}, // no quote at all
        // A comma at the end: a field without value that lost its line end, or a line cut after a comma.
        {R"("01/02/2024","G",)", false, 7, FileCut::AfterComma},
        {R"("03/02/2024","G","Gasoil","0","0","0",)", false, 7, FileCut::AfterComma},
        {R"("01/02/2024","G","A","0","0","0","30")", false, 7, FileCut::None}, // whole, no CR LF
        {R"("a","b","")", false, 3, FileCut::None},                            // an empty last value, closed
        {R"("a","b","c")", false, 2, FileCut::InsideLine}, // a comma too many is no record of this table
        {R"("a, b","c")", false, 2, FileCut::None},        // a comma inside quotes does not count
        // With its line end: only the comma that lines followed by another keep tells a cut.
        {R"("03/02/2024","G","Gasoil","0","0","0",)", true, 7, FileCut::None},
        {R"("01/02/2024","G","A","0","0","0","30",)", true, 7, FileCut::AfterLineEnd},
        {R"("03/02/2024","G","Gasoil","0","0","0",,)", true, 7, FileCut::AfterLineEnd},
        {R"("01/02/2024","G","A","0","0","0","30")", true, 7, FileCut::None},
        {R"("01/02/2024","G","Ab)", true, 7, FileCut::None}, // lenient: no value is read wrong
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutOfLastLine(c.line, c.ended, true, true, c.fields), c.cut) << c.line;
    // A header line: only its line end counts; a header that never ends is cut.
    EXPECT_EQ(cutOfLastLine("\"FECHA\",\"TIPO\",", true, true, false, 2), FileCut::None);
    EXPECT_EQ(cutOfLastLine("\"FECHA\",\"TIPO\",", false, true, false, 2), FileCut::InsideLine);
    EXPECT_EQ(cutOfLastLine("\"@@TABLEDEF END@@\"", true, false, false, 2), FileCut::InsideHeader);
}

// Every way a small file can be cut short is cut, but for two kinds of cut point: those that lose
// nothing but line end bytes (the whole file without its last CR LF or LF; an empty table's header), and
// those right before a record line's trailing comma, which leave a whole record as an editor saves a last
// line (without its line end) and so cannot be told from a whole file. A file and the same bytes in
// memory get the same verdict.
TEST(CutFiles, EveryCutPointOfASmallFile) {
    TempFolder folder;
    const auto whole = loaded(folder, smallFile);
    ASSERT_EQ(whole->RecordCount(), 4);
    const std::pair<std::string, std::size_t> files[] = {
        {smallFile, data_file_headers::movements.size()},
        {smallCatalogue, data_file_headers::products.size()}};
    for (const auto& [file, header] : files) {
        std::set<std::size_t> accepted = {0,          header - 1, header, file.size() - 2, file.size() - 1,
                                          file.size()};
        for (std::size_t at = file.find("\",\r\n", header); at != std::string::npos;
             at = file.find("\",\r\n", at + 1))
            accepted.insert(at + 1);
        int cut = 0;
        // Before the first marker is whole the bytes are no table file: not cut, but refused as such.
        const std::size_t marked = std::string_view("\"@@FILE VERSION@@").size();
        for (std::size_t size = 1; size < marked; ++size) {
            EXPECT_EQ(tableTextCut(file.substr(0, size)), FileCut::None);
            EXPECT_FALSE(scanTableHeader(file.substr(0, size)).definitions);
            accepted.insert(size);
        }
        for (std::size_t size = 0; size <= file.size(); ++size) {
            const std::string bytes = file.substr(0, size);
            SCOPED_TRACE("cut after " + std::to_string(size) + " bytes: ..." +
                         bytes.substr(size - std::min<std::size_t>(size, 16)));
            const FileCut verdict = tableTextCut(bytes);
            writeBytes(folder.file("Cut.DATA"), bytes);
            EXPECT_EQ(tableFileCut(folder.file("Cut.DATA")), verdict);
            EXPECT_EQ(verdict == FileCut::None, accepted.contains(size));
            cut += verdict != FileCut::None;
        }
        EXPECT_EQ(static_cast<std::size_t>(cut), file.size() + 1 - accepted.size());
    }
}

// The reported case: an expense and an income, the income's last value and line end cut off; read,
// the file has two whole records and no sign of the lost 350.75 but the comma left at the end.
TEST(CutFiles, ALineCutRightAfterACommaIsCut) {
    const std::string expense = "\"11/03/2021\",\"G\",\"Gasoleo\",\"0\",\"0\",\"0\",\"12.5\",\r\n";
    const std::string income = "\"12/03/2021\",\"O\",\"Alquiler\",\"0\",\"0\",\"0\",\"350.75\"\r\n";
    const std::string file = data_file_headers::movements + expense + income;
    const std::string truncated = file.substr(0, file.size() - 10);
    ASSERT_TRUE(truncated.ends_with("\"0\",\"0\",\"0\","));
    TempFolder folder;
    EXPECT_EQ(loaded(folder, truncated)->RecordCount(), 2);
    EXPECT_EQ(tableFileCut(folder.file("Movimientos.DATA")), FileCut::AfterComma);
    EXPECT_NE(cutDescription(FileCut::AfterComma).find("fin de línea"), std::string::npos);
    // Cut right after the expense's line end: its trailing comma says a line followed it.
    EXPECT_EQ(tableTextCut(data_file_headers::movements + expense), FileCut::AfterLineEnd);
    // The last record whose last field is without value, whole, keeps no trailing comma of its own.
    EXPECT_EQ(tableTextCut(data_file_headers::movements + expense +
                           "\"12/03/2021\",\"O\",\"Alquiler\",\"0\",\"0\",\"0\",\r\n"),
              FileCut::None);
}

TEST(CutFiles, HeadersAndLongLastLines) {
    TempFolder folder;
    const std::string longText(200000, 'x'); // longer than the blocks the file's end is read in
    struct Case {
        std::string bytes;
        bool cut;
    } cases[] = {
        {"", false},
        {R"("@@FILE VERSION@@","2)", true},
        {data_file_headers::movements.substr(0, data_file_headers::movements.size() - 12), true},
        {data_file_headers::movements + R"("01/02/2024","G",")" + longText, true},
        {data_file_headers::movements + R"("01/02/2024","G",")" + longText + "\"", true},
        {data_file_headers::movements + R"("01/02/2024","G",")" + longText + R"(","0","0","0","1")", false},
        {data_file_headers::movements + R"("01/02/2024","G",")" + longText +
             "\",\"0\",\"0\",\"0\",\"1\",\r\n",
         true},
        {data_file_headers::movements + R"("01/02/2024","G",")" + longText +
             "\",\"0\",\"0\",\"0\",\"1\"\r\n" + std::string(100000, '\0'),
         false}, // line ends far past the last line
        {data_file_headers::products + R"("Trigo","K)", true},
        {data_file_headers::products + R"("Trigo","K")", false}, // two fields, two values
        {data_file_headers::products + "\"Trigo\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size() > 80 ? "..." + c.bytes.substr(c.bytes.size() - 30) : c.bytes);
        EXPECT_EQ(tableTextIsCut(c.bytes), c.cut);
        writeBytes(folder.file("Productos.DATA"), c.bytes);
        EXPECT_EQ(tableFileIsCut(folder.file("Productos.DATA")), c.cut);
    }
    EXPECT_FALSE(tableFileIsCut(folder.file("missing.DATA")));
}
