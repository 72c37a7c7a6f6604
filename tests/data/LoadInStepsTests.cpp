#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "tests/common/DataFileHeaders.h"

// LoadTextFile in steps (the whole file in memory, then its record lines at once or when a record is
// first reached) must leave the table as LoadTextFile does, whatever the line ends.

namespace {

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
    const std::string ends[] = {"\r\n", "\n", "\r", std::string(1, '\0'), "\r\n\r\n\n"};
    for (int i = 0; i < lines; ++i) {
        text += "\"0" + std::to_string(i % 9 + 1) + "/03/2005\",\"V\",\"" +
                std::string(static_cast<std::size_t>(i % 23), 'x') + "\",\"" + std::to_string(i) +
                "\",,,\"1.5\"";
        text += ends[i % 5];
    }
    return text;
}

TEST(LoadInSteps, AtOnceAndDeferredGiveWhatLoadTextFileGives) {
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << oddFile(3000);

    TMemTable whole("TablaMovimientos");
    whole.LoadTextFile(file);
    ASSERT_EQ(whole.RecordCount(), 3000);

    TMemTable atOnce("TablaMovimientos");
    std::size_t start = 0;
    auto text = atOnce.loadTextHeader(file, start);
    atOnce.loadTextRecords(text, start);
    EXPECT_EQ(everything(atOnce), everything(whole));

    TMemTable deferred("TablaMovimientos");
    text = deferred.loadTextHeader(file, start);
    deferred.deferTextRecords(text, start, 3000);
    text.reset(); // the table keeps what it needs
    EXPECT_EQ(deferred.RecordCount(), 3000);
    EXPECT_EQ(everything(deferred), everything(whole));
}

TEST(LoadInSteps, DeferredRecordsComeBeforeAnAppendedOne) {
    TempFolder folder;
    const std::string file = folder.file("Movimientos.DATA");
    std::ofstream(file, std::ios::binary) << oddFile(10);
    TMemTable table("TablaMovimientos");
    std::size_t start = 0;
    auto text = table.loadTextHeader(file, start);
    table.deferTextRecords(text, start, 10);
    table.Append();
    table.FieldByName("TIPO").SetAsString(FileText("G"));
    table.Post();
    ASSERT_EQ(table.RecordCount(), 11);
    EXPECT_EQ(table.textAt(0, 3).bytes(), "0");
    EXPECT_EQ(table.textAt(10, 1).bytes(), "G");
    const std::string saved = folder.file("copia.DATA");
    table.SaveTextFile(saved);
    TMemTable reloaded("TablaMovimientos");
    reloaded.LoadTextFile(saved);
    const auto records = [](const std::string& all) { return all.substr(all.find('\n')); };
    EXPECT_EQ(records(everything(reloaded)), records(everything(table)));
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
        whole.LoadTextFile(file);
    } catch (const ZalvoError& error) {
        expected = error.what();
    }
    TMemTable steps("TablaMovimientos");
    std::size_t start = 0;
    auto text = steps.loadTextHeader(file, start);
    try {
        steps.loadTextRecords(text, start);
        ADD_FAILURE() << "no error";
    } catch (const ZalvoError& error) {
        EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(everything(steps), everything(whole));
    EXPECT_TRUE(steps.loadIncomplete());

    TMemTable missing("TablaMovimientos");
    EXPECT_THROW(missing.loadTextHeader(folder.file("nada.DATA"), start), EFileError);
    EXPECT_TRUE(missing.loadIncomplete());
}

} // namespace
