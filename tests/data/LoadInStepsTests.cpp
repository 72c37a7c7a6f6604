/*
 * Checks that loading a text file in stages leaves the same table as loading it in one call.
 * loadTextHeader goes first: it returns the text and sets the offset where the records start, and
 * both are then handed, with the same table, to loadTextRecords or deferTextRecords. Tables are
 * compared through the text that everything() builds, also after a load that failed part way.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

// LoadTextFile in steps (the whole file in memory, then its record lines at once or when a record is
// first reached) must leave the table as LoadTextFile does, whatever the line ends.

namespace {

// The first line holds the table's state and each later line one record, so a caller can cut the
// state off at the first newline. Reading every field also forces deferred records to be read.
std::string everything(const TMemTable& table) {
    std::string text = std::to_string(table.Active()) + " " + std::to_string(table.loadIncomplete()) + " " +
                       std::to_string(table.currentIndex()) + "\n";
    for (int row = 0; row < table.RecordCount(); ++row) {
        for (int f = 0; f < table.FieldCount(); ++f)
            text += std::string(table.textAt(row, f).bytes()) + "|";
        text += '\n';
    }
    return text;
}

// Line ends of every kind, and lines of many lengths so that they end at every place of an 8-byte word.
std::string oddFile(int lines) {
    std::string text = data_file_headers::movements;
    // The null byte needs the count constructor, since the literal "\0" would give an empty
    // string. The last entry adds blank lines, which must not become records.
    const std::string ends[] = {"\r\n", "\n", "\r", std::string(1, '\0'), "\r\n\r\n\n"};
    // The text length repeats every 23 lines and the line end every 5. As 23 and 5 share no
    // factor, 115 lines pair every length with every end.
    for (int i = 0; i < lines; ++i) {
        text += "\"0" + std::to_string(i % 9 + 1) + R"(/03/2005","V",")" +
                std::string(static_cast<std::size_t>(i % 23), 'x') + "\",\"" + std::to_string(i) +
                R"(",,,"1.5")";
        text += ends[i % 5];
    }
    return text;
}

TEST(LoadInSteps, AtOnceAndDeferredGiveWhatLoadTextFileGives) {
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the load. Binary mode keeps the line ends as built.
    std::ofstream(file, std::ios::binary) << oddFile(3000);

    TMemTable whole("TablaMovimientos");
    LoadTextFile(whole, file);
    ASSERT_EQ(whole.RecordCount(), 3000);

    TMemTable atOnce("TablaMovimientos");
    std::size_t start = 0;
    auto text = loadTextHeader(atOnce, file, start);
    loadTextRecords(atOnce, text, start);
    EXPECT_EQ(everything(atOnce), everything(whole));

    TMemTable deferred("TablaMovimientos");
    text = loadTextHeader(deferred, file, start);
    deferTextRecords(deferred, text, start, 3000);
    text.reset(); // the table keeps what it needs
    // Checked before any field is read, so the count must be right while the records are still
    // deferred.
    EXPECT_EQ(deferred.RecordCount(), 3000);
    EXPECT_EQ(everything(deferred), everything(whole));
}

TEST(LoadInSteps, DeferredRecordsComeBeforeAnAppendedOne) {
    CopyKeeper keeper;
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << oddFile(10);
    TMemTable table("TablaMovimientos");
    std::size_t start = 0;
    auto text = loadTextHeader(table, file, start);
    deferTextRecords(table, text, start, 10);
    table.Append();
    table.FieldByName("TIPO").SetAsString(FileText("G"));
    table.Post();
    ASSERT_EQ(table.RecordCount(), 11);
    EXPECT_EQ(table.textAt(0, 3).bytes(), "0");
    EXPECT_EQ(table.textAt(10, 1).bytes(), "G");
    const std::string saved = folder.file("copia.DATA");
    SaveTextFile(table, saved, keeper);
    TMemTable reloaded("TablaMovimientos");
    LoadTextFile(reloaded, saved);
    // Drops the state line, because the cursor of a table just appended to need not match that of
    // one just loaded. everything() writes at least one newline, so find succeeds.
    const auto records = [](const std::string& all) { return all.substr(all.find('\n')); };
    EXPECT_EQ(records(everything(reloaded)), records(everything(table)));
}

TEST(LoadInSteps, RecordsAreReadAtOnceWhereVacatedPlacesWouldTakeThem) {
    // A file without definitions leaves the table's fields, records and vacated places as they are.
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary)
        << "\"FECHA\",\"TIPO\",\r\n\"01/03/2005\",\"V\"\r\n\"02/03/2005\",\"G\"\r\n";
    TMemTable table("TablaMovimientos");
    table.addFields(RecordLayouts::movement());
    table.Open();
    table.Append();
    table.FieldByName("TIPO").SetAsString(FileText("X"));
    table.Post();
    // Leaves no records but one vacated place, which a record added in the usual way would take.
    table.Delete();

    std::size_t start = 0;
    auto text = loadTextHeader(table, file, start);
    // The file's header names only two columns; seven fields show that the table kept its own
    // layout.
    ASSERT_EQ(table.FieldCount(), 7);
    deferTextRecords(table, text, start, 2);
    ASSERT_EQ(table.RecordCount(), 2);
    ASSERT_EQ(table.textAt(0, 1).bytes(), "V");
    ASSERT_EQ(table.textAt(1, 1).bytes(), "G");
}

TEST(LoadInSteps, ErrorsAreThoseOfLoadTextFile) {
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary)
        << data_file_headers::movements
        << "\"01/01/2005\",\"V\",\"a\",\"1\",,,\"1\"\r\n\"31/02/2005\",\"V\"\r\n";
    TMemTable whole("TablaMovimientos");
    std::string expected;
    try {
        LoadTextFile(whole, file);
    } catch (const ZalvoError& error) {
        expected = error.what();
    }
    TMemTable steps("TablaMovimientos");
    std::size_t start = 0;
    // Stays outside the try block: the header is good, so the error has to come from the records.
    auto text = loadTextHeader(steps, file, start);
    try {
        loadTextRecords(steps, text, start);
        ADD_FAILURE() << "no error";
    } catch (const ZalvoError& error) {
        EXPECT_EQ(error.what(), expected);
    }
    // The first record is good and the second is not, so this also compares what a failed load
    // leaves behind.
    EXPECT_EQ(everything(steps), everything(whole));
    EXPECT_TRUE(steps.loadIncomplete());

    TMemTable missing("TablaMovimientos");
    EXPECT_THROW(loadTextHeader(missing, folder.file("nada.DATA"), start), EFileError);
    EXPECT_TRUE(missing.loadIncomplete());
}

} // namespace
