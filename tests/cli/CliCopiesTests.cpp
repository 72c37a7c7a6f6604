#include <filesystem>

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
