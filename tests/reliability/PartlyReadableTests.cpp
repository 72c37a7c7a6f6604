#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "data/CutFiles.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace fs = std::filesystem;

// Each line of a real movement file and of a real catalogue in turn, broken in the ways a damaged
// disk or a careless hand breaks it. Whenever the reader cannot take the file whole, every zalvo-cli
// command that would write it refuses, names the file, and leaves every file as it was. The reader
// itself decides which variants are unreadable (some damage, like a missing closing quote, still reads).

namespace {

const std::vector<std::string> movementLines = {
    R"("@@FILE VERSION@@","200")",
    "\"@@TABLEDEF START@@\"",
    R"("FECHA=Date,0,""FECHA"","""",10")",
    R"("TIPO=String,2,""TIPO"","""",2")",
    R"("DESC=String,40,""DESC"","""",40")",
    R"("PESO=Float,0,""PESO"","""",10")",
    R"("VENDIDO=Float,0,""VENDIDO"","""",10")",
    R"("PRECIOUNI=Float,0,""PRECIOUNI"","""",10")",
    R"("PRECIOTOT=Float,0,""PRECIOTOT"","""",10")",
    "\"@@TABLEDEF END@@\"",
    R"("FECHA","TIPO","DESC","PESO","VENDIDO","PRECIOUNI","PRECIOTOT",)",
    R"("05/03/2001","I","Trigo","1500","200","0","2400",)",
    R"("07/03/2001","O","Alquiler ""nave"", 50%%","0","0","0","350.75",)",
    R"("10/03/2001","V","Trigo","0","200","12","2400")",
};

const std::vector<std::string> productLines = {
    R"("@@FILE VERSION@@","200")",
    "\"@@TABLEDEF START@@\"",
    R"("NOMBRE=String,40,""NOMBRE"","""",40")",
    R"("TIPO=String,1,""TIPO"","""",1")",
    "\"@@TABLEDEF END@@\"",
    R"("NOMBRE","TIPO",)",
    R"("Huevos","U",)",
    R"("Trigo","K")",
};

std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// One kind of damage: the damaged file made from the lines with line `at` broken, or nothing when the
// damage does not apply to that line.
struct Damage {
    const char* name;
    std::function<std::optional<std::string>(std::vector<std::string> lines, std::size_t at)> apply;
};

std::optional<std::string> replaceFirst(std::vector<std::string> lines, std::size_t at,
                                        const std::string& what, const std::string& with) {
    const std::size_t place = lines[at].find(what);
    if (place == std::string::npos)
        return std::nullopt;
    lines[at].replace(place, what.size(), with);
    return joinLines(lines);
}

const std::vector<Damage> damages = {
    {"closing quote lost",
     [](std::vector<std::string> lines, std::size_t at) -> std::optional<std::string> {
         const std::size_t quote = lines[at].rfind('"');
         lines[at].erase(quote, 1);
         return joinLines(lines);
     }},
    {"stray byte 0",
     [](std::vector<std::string> lines, std::size_t at) -> std::optional<std::string> {
         lines[at].insert(lines[at].size() / 2, 1, '\0');
         return joinLines(lines);
     }},
    {"bad date", [](std::vector<std::string> lines,
                    std::size_t at) { return replaceFirst(std::move(lines), at, "/03/2001", "/02/2O01"); }},
    {"impossible date",
     [](std::vector<std::string> lines, std::size_t at) {
         return replaceFirst(std::move(lines), at, "10/03/", "31/02/");
     }},
    {"bad number", [](std::vector<std::string> lines,
                      std::size_t at) { return replaceFirst(std::move(lines), at, "\"200\"", "\"2,00\""); }},
    {"bad number with exponent",
     [](std::vector<std::string> lines, std::size_t at) {
         return replaceFirst(std::move(lines), at, "350.75", "350.75E");
     }},
    {"unknown field type",
     [](std::vector<std::string> lines, std::size_t at) -> std::optional<std::string> {
         const std::size_t equals = lines[at].find('=');
         if (equals == std::string::npos)
             return std::nullopt;
         const std::size_t comma = lines[at].find(',', equals);
         lines[at].replace(equals + 1, comma - equals - 1, "Cadena");
         return joinLines(lines);
     }},
    {"size not a number",
     [](std::vector<std::string> lines, std::size_t at) {
         return replaceFirst(std::move(lines), at, "=String,40,", "=String,4O,");
     }},
    {"definition cut short",
     [](std::vector<std::string> lines, std::size_t at) -> std::optional<std::string> {
         const std::size_t equals = lines[at].find('=');
         if (equals == std::string::npos)
             return std::nullopt;
         lines[at] = lines[at].substr(0, lines[at].find(",\"\"", equals)) + "\"";
         return joinLines(lines);
     }},
    {"file truncated inside the line",
     [](std::vector<std::string> lines, std::size_t at) -> std::optional<std::string> {
         lines[at].resize(lines[at].size() / 2);
         lines.resize(at + 1);
         std::string bytes = joinLines(lines);
         bytes.resize(bytes.size() - 2); // the cut leaves no line end
         return bytes;
     }},
};

// What the reader says about a file loaded the way the commands load it: nothing when it loads whole,
// else its message. The catalogue is read into a table that already has the product fields.
std::optional<std::string> readerError(const fs::path& path, const std::string& tableName, bool catalogue) {
    TMemTable table(tableName, RegionalSettings::fileConventions());
    if (catalogue) {
        table.addFields(RecordLayouts::product());
        table.Open();
    }
    try {
        LoadTextFile(table, path.string());
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    if (table.loadIncomplete())
        return std::string("incomplete without an error");
    return std::nullopt;
}

struct DamagedFile {
    const char* fileName;
    const char* tableName;
    bool catalogue;
    const std::vector<std::string>* lines;
    std::vector<std::vector<std::string>> commands; // every writing command that reads this file
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.fileName;
}

class PartlyReadable : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(PartlyReadable, NoWritingCommandSavesOverAFileThatDoesNotLoadWhole) {
    const DamagedFile& file = GetParam();
    int refusedVariants = 0;
    int readableVariants = 0;
    int refusedReadable = 0;
    for (std::size_t at = 0; at < file.lines->size(); ++at) {
        for (const Damage& damage : damages) {
            const std::optional<std::string> damaged = damage.apply(*file.lines, at);
            if (!damaged)
                continue;
            const std::string trace = std::string(damage.name) + " on line " + std::to_string(at + 1);
            ScratchFolder folder;
            writeBytes(folder.path() / "Movimientos.DATA", joinLines(movementLines));
            writeBytes(folder.path() / "Productos.DATA", joinLines(productLines));
            writeBytes(folder.path() / file.fileName, *damaged);
            const std::optional<std::string> error =
                readerError(folder.path() / file.fileName, file.tableName, file.catalogue);
            if (!error) {
                // Read whole, yet perhaps no longer a table file or not the program's layout: each command
                // either writes a file that reads back whole or refuses and changes nothing.
                ++readableVariants;
                bool refused = false;
                for (const auto& args : file.commands) {
                    SCOPED_TRACE(trace + " (read whole), " + ::testing::PrintToString(args));
                    writeBytes(folder.path() / file.fileName, *damaged);
                    const auto before = folderSnapshot(folder.path());
                    const ChildResult result = runCli(args, folder.path());
                    if (result.status == 0) {
                        EXPECT_EQ(readerError(folder.path() / file.fileName, file.tableName, file.catalogue),
                                  std::nullopt);
                        continue;
                    }
                    refused = true;
                    EXPECT_EQ(result.status, 1) << result.err;
                    EXPECT_EQ(folderSnapshot(folder.path()), before);
                }
                refusedReadable += refused ? 1 : 0;
                continue;
            }
            ++refusedVariants;
            const auto before = folderSnapshot(folder.path());
            for (const auto& args : file.commands) {
                SCOPED_TRACE(trace + ", " + ::testing::PrintToString(args));
                const ChildResult result = runCli(args, folder.path());
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.err, "El archivo " + std::string(file.fileName) +
                                          " no se pudo leer entero (" + *error +
                                          "); no se ha guardado nada.\n");
                EXPECT_EQ(folderSnapshot(folder.path()), before);
            }
        }
    }
    // Some damage the reader takes leniently (text fields take any text); enough is left to refuse.
    EXPECT_GE(refusedVariants, 10);
    std::cout << file.fileName << ": " << refusedVariants << " unreadable variants refused by "
              << file.commands.size() << " commands each, " << readableVariants
              << " variants read whole, of which " << refusedReadable
              << " refused by a writing command with nothing changed\n";
}

// Cut short at every byte of its last line, without a line end: a file that reads "whole" but lost the
// end of its last record is refused by every writing command, which names it and says how to get a copy
// back; only the whole last record without its line end (as an editor may leave it) is saved. A cut
// right after a comma is refused too: it may be a last field without value that lost its line end, but
// it may as well be a line that lost its last value.
TEST_P(PartlyReadable, NoWritingCommandSavesOverACutFile) {
    const DamagedFile& file = GetParam();
    const std::string whole = joinLines(*file.lines);
    const std::size_t lastLine = whole.size() - 2 - file.lines->back().size();
    int refused = 0;
    int refusedReadable = 0;
    int saved = 0;
    for (std::size_t size = lastLine + 1; size <= whole.size() - 2; ++size) {
        const std::string cut = whole.substr(0, size);
        const bool isCut = tableTextIsCut(cut);
        // Each cut point tries one command that writes the file, in turn (of the catalogue's commands only
        // the first writes it); a file that is not cut is saved by the first.
        const std::size_t writers = file.catalogue ? 1 : file.commands.size();
        const auto& args = isCut ? file.commands[size % writers] : file.commands.front();
        SCOPED_TRACE("cut to ..." + cut.substr(cut.size() - std::min<std::size_t>(cut.size(), 20)) + ", " +
                     ::testing::PrintToString(args));
        ScratchFolder folder;
        writeBytes(folder.path() / "Movimientos.DATA", joinLines(movementLines));
        writeBytes(folder.path() / "Productos.DATA", joinLines(productLines));
        writeBytes(folder.path() / file.fileName, cut);
        const auto before = folderSnapshot(folder.path());
        const ChildResult result = runCli(args, folder.path());
        if (!isCut) {
            EXPECT_EQ(result.status, 0) << result.err;
            ++saved;
            continue;
        }
        ++refused;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(folderSnapshot(folder.path()), before);
        // A cut that also breaks a value is first of all a file that does not load whole.
        if (readerError(folder.path() / file.fileName, file.tableName, file.catalogue))
            continue;
        ++refusedReadable;
        EXPECT_NE(result.err.find("El archivo " + std::string(file.fileName) + " está cortado"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("zalvo-cli restaurar"), std::string::npos) << result.err;
    }
    EXPECT_GT(refused, 5);
    EXPECT_GT(refusedReadable, 3);
    EXPECT_EQ(saved, 1);
}

INSTANTIATE_TEST_SUITE_P(
    DataFiles, PartlyReadable,
    ::testing::Values(DamagedFile{"Movimientos.DATA",
                                  "TablaMovimientos",
                                  false,
                                  &movementLines,
                                  {{"gasto", "01/02/2024", "Abono", "3"},
                                   {"otro-ingreso", "01/02/2024", "Alquiler", "30"},
                                   {"venta", "01/02/2024", "1", "1", "2"},
                                   {"ingreso-producto", "01/02/2024", "Trigo", "100"}}},
                      DamagedFile{
                          "Productos.DATA",
                          "TablaProductos",
                          true,
                          &productLines,
                          {{"producto", "Avena", "K"}, {"ingreso-producto", "01/02/2024", "Trigo", "100"}}}),
    [](const ::testing::TestParamInfo<DamagedFile>& testInfo) {
        return std::string(testInfo.param.fileName).substr(0, std::string(testInfo.param.fileName).find('.'));
    });

} // namespace
