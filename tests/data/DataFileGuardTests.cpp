/*
 * Exercises the two checks that stand between a save and an existing data file:
 * requireReplaceableFile looks at what lies at a path, and requireLayout compares a loaded table's
 * fields with a record layout. Both go through refusal, which turns the thrown error into its
 * text, so each case compares one string whether the check passes or fails. The fixture gives each
 * test its own folder and one path, and the tests put different bytes, permissions, a folder or a
 * link there before asking again.
 */
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/TableTextFile.h"
#include "tests/common/ForeignFiles.h"

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Only ZalvoError becomes text; another exception type escapes and fails the test. The marker in
// parentheses stands for a check that returned normally.
std::string refusal(const std::function<void()>& check) {
    try {
        check();
    } catch (const ZalvoError& error) {
        return error.what();
    }
    return "(accepted)";
}

class DataFileGuard : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string path = folder.file("Movimientos.DATA");
    std::string replaceRefusal() {
        return refusal([&] { requireReplaceableFile(path); });
    }
};

TEST_F(DataFileGuard, MissingEmptyAndTableFilesMayBeReplaced) {
    EXPECT_EQ(replaceRefusal(), "(accepted)") << "missing";
    // The missing case above has to come first, because from here on each case leaves a file at
    // the same path for the next one to overwrite.
    const std::pair<const char*, std::string> replaceable[] = {
        {"empty", ""},
        {"program's file", data_file_headers::movements + foreign_files::movementRecords},
        {"header only, LF line ends",
         "\"@@TABLEDEF START@@\"\n\"A=String,4,\"\"A\"\",\"\"\"\",4\"\n\"@@TABLEDEF END@@\"\n"},
        {"a foreign layout is still a table file",
         foreign_files::movementsWithDefinition("DESC=String,40", "DESC=Blob,0")},
    };
    for (const auto& [name, bytes] : replaceable) {
        writeBytes(path, bytes);
        EXPECT_EQ(replaceRefusal(), "(accepted)") << name;
    }
}

TEST_F(DataFileGuard, FilesThatHoldNoTableAreRefusedByName) {
    for (const auto& file : foreign_files::notTableFiles()) {
        writeBytes(path, file.bytes);
        EXPECT_EQ(replaceRefusal(),
                  "El archivo " + path +
                      " no es un archivo de datos de Zalvo (no tiene la sección de definiciones de "
                      "campos). No se ha guardado nada, para no sustituir lo que contiene.")
            << file.name;
        // A refused file must still hold the same bytes, so the check may not truncate or touch
        // what it inspects.
        EXPECT_EQ(readBytes(path), file.bytes) << file.name;
    }
}

TEST_F(DataFileGuard, ReadOnlyFilesAndFoldersAreRefused) {
    writeBytes(path, data_file_headers::movements);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(replaceRefusal(),
              "El archivo " + path +
                  " es de solo lectura. No se ha guardado nada; quítele la protección contra "
                  "escritura para guardar en él.");
    // Owner-writable is writable, whoever runs the tests (root included).
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(replaceRefusal(), "(accepted)");

    // A folder cannot be created under a name that a file holds, so the file goes first.
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_THAT(replaceRefusal(), HasSubstr("no es un archivo de datos normal"));
}

TEST_F(DataFileGuard, ThroughALinkTheTargetIsWhatCounts) {
    const std::string target = folder.file("real.DATA");
    writeBytes(target, "texto\n");
    // The link stays the same for both checks; only the target's bytes change, and the answer
    // changes with them.
    fs::create_symlink(target, path);
    EXPECT_THAT(replaceRefusal(), HasSubstr("no es un archivo de datos de Zalvo"));
    writeBytes(target, data_file_headers::movements);
    EXPECT_EQ(replaceRefusal(), "(accepted)");
}

TEST_F(DataFileGuard, LayoutMustBeTheProgramsOneAndTheFirstDifferenceIsNamed) {
    for (const auto& layout : foreign_files::foreignMovementLayouts()) {
        writeBytes(path, layout.bytes);
        TMemTable table("TablaMovimientos");
        // Loading stands outside refusal: a foreign layout must load without error, and only
        // requireLayout may turn it down.
        LoadTextFile(table, path);
        EXPECT_EQ(refusal([&] { requireLayout(table, RecordLayouts::movement(), "Movimientos.DATA"); }),
                  std::string("El archivo Movimientos.DATA no tiene los campos de Zalvo: ") + layout.differs +
                      ". No se ha guardado nada.")
            << layout.name;
    }
    // Labels, masks, widths and flags are not part of the layout.
    writeBytes(path, foreign_files::movementsWithDefinition(R"(""DESC"","""",40")",
                                                            R"(""Concepto"",""!aaa"",25,REQ")"));
    TMemTable relabelled("TablaMovimientos");
    LoadTextFile(relabelled, path);
    EXPECT_EQ(refusal([&] { requireLayout(relabelled, RecordLayouts::movement(), "Movimientos.DATA"); }),
              "(accepted)");
    // This table is opened straight from its layout and loaded from no file, so the check works on
    // the fields alone.
    auto products = openTable(RecordLayouts::product());
    EXPECT_EQ(refusal([&] { requireLayout(*products, RecordLayouts::product(), "Productos.DATA"); }),
              "(accepted)");
}

} // namespace
