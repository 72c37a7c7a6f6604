// The books' and the quarter's commands, on inputs built here (the same the data folder's files give).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BookFixtures.h"
#include "XlsxCells.h"
#include "cli/BookCommands.h"
#include "data/KeptCopies.h"
#include "fiscal/books/BookChecks.h"
#include "fiscal/core/AmountText.h"

namespace fs = std::filesystem;

namespace {

struct CommandRun {
    int status = -1;
    std::string out;
};

// Runs each test inside a fresh temporary folder made the current one, because the commands write
// relative to it: the default output path begins with "./".
class BookCommand : public ::testing::Test {
protected:
    fs::path folder;
    fs::path previous;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zalvo-libros-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so pattern must be a writable buffer and
        // holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder); // the data folder, as zalvo-cli -C leaves it
    }
    void TearDown() override {
        // Goes back first, so the process does not stay in a folder that is being deleted.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    CommandRun libros(std::vector<std::string> args, const BookInputs& inputs) {
        std::ostringstream out;
        std::ostringstream err;
        CopyKeeper keeper;
        CommandContext context{std::move(args), out, err, keeper};
        CommandRun run;
        // Today is fixed at 20/1/2026, later than the fixture's last movement, so none is refused
        // as a future date and the result does not hang on the clock.
        run.status = runLibrosWith(context, inputs, bookDay(2026, 1, 20));
        run.out = out.str();
        return run;
    }
    CommandRun trimestre(std::vector<std::string> args, const BookInputs& inputs) {
        std::ostringstream out;
        std::ostringstream err;
        CopyKeeper keeper;
        CommandContext context{std::move(args), out, err, keeper};
        CommandRun run;
        run.status = runTrimestreWith(context, inputs);
        run.out = out.str();
        return run;
    }
};

TEST_F(BookCommand, LibrosWritesTheWholeYearIntoTheDataFolderAndPrintsItsPath) {
    const CommandRun run = libros({"2025"}, {reagpHolder(), reagpYear()});
    EXPECT_EQ(run.status, 0);
    // The year and the NIF open the file name and the holder's name closes it; without --salida
    // the path starts at the current folder.
    EXPECT_EQ(run.out, "./202512345678ZDGARCIA LOPEZ, JUAN.xlsx\n");
    const auto income = xlsxSheetCells((folder / "202512345678ZDGARCIA LOPEZ, JUAN.xlsx").string(), 1);
    EXPECT_EQ(income.count("G7"), 1u) << "the fourth quarter's lines are in";
}

TEST_F(BookCommand, LibrosUpToAQuarterIntoAnotherFolder) {
    fs::create_directory(folder / "gestoria");
    // 2T ends in June: the wheat of February and the subsidy of March stay, the lamb sale of
    // August goes.
    const CommandRun run =
        libros({"2025", "--hasta", "2T", "--salida", "gestoria"}, {reagpHolder(), reagpYear()});
    EXPECT_EQ(run.out, "gestoria/202512345678ZDGARCIA LOPEZ, JUAN.xlsx\n");
    const auto income =
        xlsxSheetCells((folder / "gestoria/202512345678ZDGARCIA LOPEZ, JUAN.xlsx").string(), 1);
    EXPECT_EQ(income.count("G5"), 1u);
    EXPECT_EQ(income.count("G6"), 0u) << "the third quarter's sale is not in a book up to 2T";
}

// A link at the book's name is replaced, never followed into the data file it points at.
TEST_F(BookCommand, LibrosNeverWritesThroughALinkIntoADataFile) {
    BookHolder holder = reagpHolder();
    std::ofstream(folder / "Movimientos.DATA") << "datos";
    fs::create_directory(folder / "out");
    fs::create_symlink(folder / "Movimientos.DATA", folder / "out" / "202512345678ZDGARCIA LOPEZ, JUAN.xlsx");
    libros({"2025", "--salida", "out"}, {holder, reagpYear()});
    // Two things must hold: the name is no longer a link, and the data file keeps its text.
    EXPECT_FALSE(fs::is_symlink(folder / "out" / "202512345678ZDGARCIA LOPEZ, JUAN.xlsx"));
    std::ifstream kept(folder / "Movimientos.DATA");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "datos");
}

TEST_F(BookCommand, WrongArgumentsAreUsageErrors) {
    const BookInputs inputs{reagpHolder(), reagpYear()};
    // In order: no year, two years, a year that is not a number, a quarter past 4, an option
    // without its value, an unknown option.
    const std::vector<std::vector<std::string>> librosCases = {
        {}, {"2025", "2026"}, {"año"}, {"2025", "--hasta", "5T"}, {"2025", "--hasta"}, {"2025", "--xlsx"}};
    for (const auto& args : librosCases)
        EXPECT_THROW(libros(args, inputs), UsageError) << (args.empty() ? "" : args[0]);
    // A missing quarter, two not written as a digit and then T, an unknown option, and year 0.
    const std::vector<std::vector<std::string>> trimestreCases = {
        {"2025"}, {"2025", "1"}, {"2025", "T1"}, {"2025", "1T", "--pdf"}, {"0", "1T"}};
    for (const auto& args : trimestreCases)
        EXPECT_THROW(trimestre(args, inputs), UsageError) << args.back();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(BookCommand, TrimestreShowsTheBoxesOrTheirCsv) {
    const BookInputs inputs{reagpHolder(), reagpYear()};
    const CommandRun text = trimestre({"2025", "1T"}, inputs);
    EXPECT_EQ(text.status, 0);
    // The wheat's 500, its compensation of 60 and the subsidy of 2000 make 2560; the withholding
    // of 10 is not taken off.
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "[08] Volumen de ingresos del trimestre: 2.560,00");
    const CommandRun csv = trimestre({"2025", "1T", "--csv"}, inputs);
    // The inner find gives the first newline and the outer one the second, so the heading and the
    // first box are compared.
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n', csv.out.find('\n') + 1)),
              "casilla;concepto;importe\n[08];Volumen de ingresos del trimestre;2560,00");
}

TEST(SpanishAmounts, RoundToTheCentAndGroupThousands) {
    // Half a cent rounds up, -0.004 loses its sign along with its value, and 999.999 carries over
    // into a thousands group. The CSV form differs in leaving out the dots.
    const std::tuple<double, const char*, const char*> cases[] = {
        {0, "0,00", "0,00"},
        {2560, "2.560,00", "2560,00"},
        {-41.2, "-41,20", "-41,20"},
        {0.005, "0,01", "0,01"},
        {-0.004, "0,00", "0,00"},
        {1234567.891, "1.234.567,89", "1234567,89"},
        {999.999, "1.000,00", "1000,00"},
    };
    for (const auto& [amount, shown, csv] : cases) {
        EXPECT_EQ(amountText(amount), shown) << amount;
        EXPECT_EQ(csvAmountText(amount), csv) << amount;
    }
}

} // namespace
