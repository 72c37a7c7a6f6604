// libros and trimestre on a farm year entered by the commands: the adapter from the data folder's files
// to the books, end to end through the real zalvo-cli.
#include <filesystem>

#include "CliFolderTest.h"
#include "FarmYearSteps.h"
#include "tests/books/XlsxCells.h"

namespace fs = std::filesystem;

namespace {

class CliBooks : public CliFolderTest {
protected:
    void enter(const std::vector<std::vector<std::string>>& steps) {
        for (const auto& step : steps) {
            const auto result = cli(step);
            ASSERT_EQ(result.status, 0) << step[0] << ": " << result.err;
        }
    }
    std::vector<std::string> workbooks() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".xlsx")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

// Column G holds the concept, H the amount of the line, P the other party's NIF, AF the withholding.
std::string cellText(const std::map<std::string, XlsxCell>& cells, const std::string& ref) {
    const auto found = cells.find(ref);
    return found == cells.end() ? "" : found->second.text;
}

} // namespace

TEST_F(CliBooks, TheQuarterShowsTheBoxesOfItsOwnMovements) {
    ASSERT_NO_FATAL_FAILURE(enter(farmYear));
    const auto first = cli({"trimestre", "2025", "1T"});
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* line :
         {"[08] Volumen de ingresos del trimestre: 2.560,00\n", ": 51,20\n", ": 10,00\n", ": 41,20\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
    EXPECT_NE(first.out.find("[09]"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("[11]"), std::string::npos) << first.out;

    // The second quarter counts its own sale only, not what came since January: 300,00 and its 36,00
    // of compensation, 6,00 withheld.
    const auto second = cli({"trimestre", "2025", "2T", "--csv"});
    ASSERT_EQ(second.status, 0) << second.err;
    for (const char* line :
         {"[08];Volumen de ingresos del trimestre;336,00\n", ";6,72\n", ";6,00\n", ";0,72\n"})
        EXPECT_NE(second.out.find(line), std::string::npos) << line << "\n" << second.out;

    EXPECT_EQ(cli({"trimestre", "2025", "5T"}).status, 2);
}

TEST_F(CliBooks, TheBookHoldsEachMovementWithItsDetailsOrTheirDefaults) {
    ASSERT_NO_FATAL_FAILURE(enter(farmYear));
    const auto written = cli({"libros", "2025", "--hasta", "1T"});
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string name = "202512345678ZDGARCIA LOPEZ, JUAN.xlsx";
    EXPECT_NE(written.out.find(name), std::string::npos) << written.out;
    ASSERT_TRUE(fs::exists(folder / name)) << written.out;

    const auto income = xlsxSheetCells((folder / name).string(), 1);
    EXPECT_EQ(cellText(income, "G3"), "I01");
    EXPECT_EQ(cellText(income, "P3"), "B12345674");
    EXPECT_DOUBLE_EQ(std::stod(cellText(income, "H3")), 500);
    EXPECT_DOUBLE_EQ(std::stod(cellText(income, "AF3")), 10);
    EXPECT_EQ(cellText(income, "G4"), "I05");
    EXPECT_DOUBLE_EQ(std::stod(cellText(income, "H4")), 60);
    EXPECT_EQ(cellText(income, "G5"), "I03");
    EXPECT_DOUBLE_EQ(std::stod(cellText(income, "H5")), 2000);
    EXPECT_EQ(cellText(income, "G6"), "") << "the 2T sale is after the book's last quarter";

    const auto expenses = xlsxSheetCells((folder / name).string(), 2);
    EXPECT_EQ(cellText(expenses, "G3"), "G03");
    EXPECT_DOUBLE_EQ(std::stod(cellText(expenses, "H3")), 100);
    EXPECT_EQ(cellText(expenses, "G4"), "G25");
    EXPECT_DOUBLE_EQ(std::stod(cellText(expenses, "H4")), 21);

    // Other income left without details takes its type's concept, I07; --salida puts the whole year
    // elsewhere, the working folder staying the data folder.
    ASSERT_NO_FATAL_FAILURE(enter({{"otro-ingreso", "15/08/2025", "Alquiler de la nave", "150"}}));
    fs::create_directory(folder / "gestoria");
    const auto elsewhere = cli({"libros", "2025", "--salida", "gestoria"});
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    const auto year = xlsxSheetCells((folder / "gestoria" / name).string(), 1);
    EXPECT_EQ(cellText(year, "G8"), "I07");
    EXPECT_DOUBLE_EQ(std::stod(cellText(year, "H8")), 150);
    EXPECT_EQ(cellText(year, "P8"), "") << "no NIF given";
}

TEST_F(CliBooks, ARefusedBookListsTheMovementsToMendAndWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter(farmYear));
    // An invoice above 3.000,00 must carry the other party's NIF.
    ASSERT_NO_FATAL_FAILURE(enter({{"gasto", "02/03/2025", "Tractor usado", "4000"}}));
    const auto refused = cli({"libros", "2025"});
    EXPECT_EQ(refused.status, 1);
    const std::string said = refused.out + refused.err;
    EXPECT_NE(said.find("N 7, 02/03/2025, Tractor usado"), std::string::npos) << said;
    EXPECT_NE(said.find("falta el NIF"), std::string::npos) << said;
    EXPECT_EQ(said.find("N 4,"), std::string::npos) << "the expense with its NIF is fine: " << said;
    EXPECT_TRUE(workbooks().empty());

    // No holder at all: the books say so instead of writing a book of nobody.
    fs::remove(folder / "Titular.DATA");
    const auto nobody = cli({"libros", "2025"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_NE((nobody.out + nobody.err).find("Titular"), std::string::npos) << nobody.out << nobody.err;
    EXPECT_TRUE(workbooks().empty());
}

TEST_F(CliBooks, AMovementWithoutADateIsListedNotLeftOut) {
    write("Movimientos.DATA", movementFile({R"("15/02/2025","O","PAC","0","0","0","2000")",
                                            R"(,"G","Abono","0","0","0","300")"}));
    ASSERT_NO_FATAL_FAILURE(enter({farmYear[1]}));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"libros", "2025"}, std::vector<std::string>{"trimestre", "2025", "1T"}}) {
        const auto refused = cli(args);
        EXPECT_EQ(refused.status, 1) << args[0];
        EXPECT_NE(refused.err.find("no tienen fecha"), std::string::npos) << args[0] << ": " << refused.err;
        EXPECT_NE(refused.err.find("N 2, Abono"), std::string::npos) << args[0] << ": " << refused.err;
    }
    EXPECT_TRUE(workbooks().empty());
}
