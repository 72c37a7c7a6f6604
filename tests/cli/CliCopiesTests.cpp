#include <filesystem>
#include <regex>

#include "CliFolderTest.h"

namespace fs = std::filesystem;

namespace {

class CliCopies : public CliFolderTest {
protected:
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        if (fs::is_directory(folder / "copias"))
            for (const auto& entry : fs::directory_iterator(folder / "copias"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(CliCopies, EverySaveOfACommandKeepsTheVersionItReplaces) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    EXPECT_TRUE(copies().empty()); // the first save replaced nothing
    const std::string first = file("Movimientos.DATA");
    const auto second = cli({"gasto", "02/02/2026", "Gasóleo", "12,5"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    const auto names = copies();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("Movimientos-")) << names[0];
    EXPECT_EQ(file("copias/" + names[0]), first);
}

TEST_F(CliCopies, ACopyThatCannotBeKeptIsAWarningAndTheEntryIsSaved) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    write("copias", "no soy una carpeta");
    const auto result = cli({"gasto", "02/02/2026", "Gasóleo", "12,5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "zalvo-cli: aviso: No se ha podido guardar una copia de Movimientos.DATA en la carpeta "
              "copias (hay un archivo con ese nombre en lugar de una carpeta). Los datos sí se han "
              "guardado, pero sin copia de la versión anterior.\n");
    EXPECT_NE(file("Movimientos.DATA").find("Gas\xF3leo"), std::string::npos);
    EXPECT_EQ(file("copias"), "no soy una carpeta");
}

namespace {

// The copy a restore says it kept of the version it replaced.
std::string keptCopyOf(const std::string& out) {
    const std::string marker = "guardado como copias/";
    const auto start = out.find(marker);
    if (start == std::string::npos)
        return {};
    const auto end = out.find(',', start);
    return out.substr(start + marker.size(), end - start - marker.size());
}

} // namespace

TEST_F(CliCopies, ARestoreUndoneByRestoringTheCopyItMadeGivesBackTheOriginalBytes) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    const std::string first = file("Movimientos.DATA");
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    ASSERT_EQ(cli({"gasto", "03/02/2026", "Semillas", "7"}).status, 0);
    const std::string latest = file("Movimientos.DATA");
    const auto names = copies();
    ASSERT_EQ(names.size(), 2u);
    const std::string oldest = file("copias/" + names[0]) == first ? names[0] : names[1];

    const auto restored = cli({"restaurar", oldest});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(file("Movimientos.DATA"), first);
    const std::string made = keptCopyOf(restored.out);
    ASSERT_FALSE(made.empty()) << restored.out;
    EXPECT_EQ(file("copias/" + made), latest);

    // Back again, this time naming the copy by its path.
    const auto undone = cli({"restaurar", "copias/" + made});
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(file("Movimientos.DATA"), latest);
    EXPECT_EQ(copies().size(), 4u);
}

TEST_F(CliCopies, TheListShowsEachCopyWithItsRecordsAgainstTheFileNow) {
    ASSERT_EQ(cli({"producto", "Trigo", "K"}).status, 0);
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    ASSERT_EQ(cli({"gasto", "03/02/2026", "Semillas", "7"}).status, 0);
    write("copias/Movimientos-2026-01-01T08-00-00.DATA", "no es una tabla");
    const auto listed = cli({"copias"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Newest first: the copy with 2 movements, then 1, then the damaged one (the oldest by its name).
    const std::regex rows("Copias de Movimientos.DATA \\(ahora 3 registros\\):\n"
                          "Copia +Fecha +Bytes +Registros +Diferencia\n"
                          "Movimientos-[-0-9T]+\\.DATA +[0-9/]+ [0-9:]+ +[0-9]+ +2 +-1\n"
                          "Movimientos-[-0-9T]+\\.DATA +[0-9/]+ [0-9:]+ +[0-9]+ +1 +-2\n"
                          "Movimientos-2026-01-01T08-00-00\\.DATA +01/01/2026 08:00:00 +15 +dañada\n"
                          "\n"
                          "Copias de Productos.DATA \\(ahora 1 registro\\):\n"
                          "  ninguna\n");
    EXPECT_TRUE(std::regex_match(listed.out, rows)) << listed.out;
    const auto one = cli({"copias", "Productos.DATA"});
    EXPECT_EQ(one.out, "Copias de Productos.DATA (ahora 1 registro):\n  ninguna\n");
    EXPECT_EQ(cli({"copias", "movtemp.DATA"}).status, 2);
}

TEST_F(CliCopies, OnlyWholeCopiesOfTheRightFileFromTheCopiesFolderAreRestored) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    const std::string now = file("Movimientos.DATA");
    const std::string good = copies()[0];
    write("copias/Movimientos-2026-01-01T08-00-00.DATA",
          movementFile({"\"31/02/2026\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"30\""}));
    write("copias/Movimientos-2026-01-01T09-00-00.DATA", data_file_headers::products + "\"Trigo\",\"K\"\r\n");
    fs::create_directory(folder / "otra");
    write("otra/" + good, file("copias/" + good));
    fs::create_symlink(fs::absolute(folder / "otra" / good),
                       folder / "copias" / "Movimientos-2026-01-01T10-00-00.DATA");
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {"Movimientos.DATA", "no es el nombre de una copia"},
        {"../Movimientos.DATA", "no es el nombre de una copia"},
        {"otra/" + good, "solo se restauran copias de la carpeta copias"},
        {(folder / "otra" / good).string(), "solo se restauran copias de la carpeta copias"},
        {"Movimientos-2020-01-01T00-00-00.DATA", "no existe en la carpeta copias"},
        {"Movimientos-2026-01-01T08-00-00.DATA", "no se puede leer entera"},
        {"Movimientos-2026-01-01T09-00-00.DATA", "sus campos no son los de Movimientos.DATA"},
        {"Movimientos-2026-01-01T10-00-00.DATA", "no es un archivo normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = copies();
        const auto result = cli({"restaurar", c.name});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(file("Movimientos.DATA"), now);
        EXPECT_EQ(copies(), before);
    }
}
