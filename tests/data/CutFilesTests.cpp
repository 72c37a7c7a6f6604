#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "data/CutFiles.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

namespace {

// Three movements as the program writes them: a doubled quote, a value without text, and a last record
// whose last field has no value (so the file's last record ends in a comma before its CR LF).
const std::string records = "\"01/02/2024\",\"G\",\"Abono \"\"bueno\"\"\",\"0\",\"0\",\"0\",\"30\",\r\n"
                            "\"02/02/2024\",\"O\",\"\",,\"0\",\"1.5\",\"12\",\r\n"
                            "\"03/02/2024\",\"G\",\"Gasoil\",\"0\",\"0\",\"0\",\r\n";
const std::string smallFile = data_file_headers::movements + records;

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
        std::size_t fields;
        bool cut;
    } cases[] = {
        {"\"01/02/2024\",\"G\",\"Abo", 7, true},               // inside a quoted value
        {"\"01/02/2024\",\"G\",\"", 7, true},                  // just after the opening quote
        {"\"01/02/2024\",\"G\",\"Abono \"\"", 7, true},        // a doubled quote is no closing quote
        {"\"02/02/202", 7, true},                              // the date that would read as year 202
        {"\"01/02/2024\",\"G\"", 7, true},                     // closed, but 2 values of 7
        {"\"02/02/2024\",\"O\",\"\",,\"0\",\"1.5\"", 7, true}, // a value without text counts: 6 of 7
        {"\"01/02/2024\",\"G\",", 7, false},                   // a comma: fields without value, as written
        {"\"02/02/2024\",\"O\",\"\",,", 7, false},
        {"\"01/02/2024\",\"G\",\"A\",\"0\",\"0\",\"0\",\"30\"", 7, false}, // a whole record without CR LF
        {"\"03/02/2024\",\"G\",\"Gasoil\",\"0\",\"0\",\"0\",", 7, false},
        {"\"a\",\"b\",\"\"", 3, false}, // an empty last value, closed
        {"\"a\",\"b\"x", 2, false},     // after the separator the reader skips
        {"Gasoil", 7, false},           // no quote at all: nothing the reader takes as a value
        {"", 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastLineIsCut(c.line, c.fields), c.cut) << c.line;
}

// Every way the small file can be cut short within its records: what is not called cut reads no value
// wrong (each value is the original or has none), and files and texts get the same verdict.
TEST(CutFiles, EveryCutPointOfASmallFile) {
    TempFolder folder;
    const auto whole = loaded(folder, smallFile);
    ASSERT_EQ(whole->RecordCount(), 3);
    EXPECT_FALSE(tableTextIsCut(smallFile));
    EXPECT_FALSE(tableTextIsCut(smallFile.substr(0, smallFile.size() - 2))); // without its last CR LF

    int cut = 0;
    int accepted = 0;
    for (std::size_t size = data_file_headers::movements.size() + 1; size < smallFile.size(); ++size) {
        const std::string bytes = smallFile.substr(0, size);
        SCOPED_TRACE("cut after " + std::to_string(size) + " bytes: ..." + bytes.substr(size - 12));
        const bool verdict = tableTextIsCut(bytes);
        writeBytes(folder.file("Movimientos.DATA"), bytes);
        EXPECT_EQ(tableFileIsCut(folder.file("Movimientos.DATA")), verdict);
        const char last = bytes.back();
        if (last == '\r' || last == '\n' || last == ',') {
            EXPECT_FALSE(verdict);
        }
        if (verdict) {
            ++cut;
            continue;
        }
        ++accepted;
        std::unique_ptr<TMemTable> table;
        ASSERT_NO_THROW(table = loaded(folder, bytes));
        ASSERT_LE(table->RecordCount(), 3);
        for (int record = 0; record < table->RecordCount(); ++record)
            for (int field = 0; field < table->FieldCount(); ++field) {
                // Copied out: bytes() views into the FileText it is called on.
                const std::string read(table->textAt(record, field).bytes());
                const std::string original(whole->textAt(record, field).bytes());
                if (record + 1 < table->RecordCount())
                    EXPECT_EQ(read, original) << "record " << record << " field " << field;
                else
                    EXPECT_TRUE(read.empty() || read == original) << "field " << field << ": " << read;
            }
    }
    EXPECT_GT(cut, 100);
    EXPECT_GT(accepted, 20);
}

TEST(CutFiles, HeadersAndLongLastLines) {
    TempFolder folder;
    const std::string longText(200000, 'x'); // longer than the blocks the file's end is read in
    struct Case {
        std::string bytes;
        bool cut;
    } cases[] = {
        {"", false},
        {"\"@@FILE VERSION@@\",\"2", true},
        {data_file_headers::movements.substr(0, data_file_headers::movements.size() - 12), true},
        {data_file_headers::movements + "\"01/02/2024\",\"G\",\"" + longText, true},
        {data_file_headers::movements + "\"01/02/2024\",\"G\",\"" + longText + "\"", true},
        {data_file_headers::movements + "\"01/02/2024\",\"G\",\"" + longText + "\",\"0\",\"0\",\"0\",\"1\"",
         false},
        {data_file_headers::products + "\"Trigo\",\"K", true},
        {data_file_headers::products + "\"Trigo\",\"K\"", false}, // two fields, two values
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
