// zalvo-cli grafico through the real binary, on the chart tests' mixed movement file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"

namespace {

// A working folder of its own per test, with the mixed movement file unless told otherwise.
class CliGrafico : public testing::Test {
public:
    // The folder starts empty. Tests that need movements call useMixedMovements themselves, and
    // those that leave it out check the program without a movement file.
    CliGrafico() {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("zalvo-cli-grafico-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    // The destructor deletes the folder, so a copy would remove it from under the original.
    CliGrafico(const CliGrafico&) = delete;
    CliGrafico& operator=(const CliGrafico&) = delete;
    // Uses the form of remove_all that reports through an error code, since an exception leaving a
    // destructor would end the whole test run.
    ~CliGrafico() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // copy_file does not overwrite by default and throws if the target exists, so this can be
    // called once per test.
    void useMixedMovements() const {
        std::filesystem::copy_file(std::string(ZALVO_CHART_FIXTURES) + "/mixed/Movimientos.DATA",
                                   folder_ / "Movimientos.DATA");
    }
    // Takes the arguments by value because it puts the command name in front of them; the caller's
    // list, often a shared test parameter, stays as it was.
    ProgramResult grafico(std::vector<std::string> args) const {
        args.insert(args.begin(), "grafico");
        return runProgram(ZALVO_CLI_PATH, args, folder_.string());
    }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// "ANIO;VALOR" lines for ten years from `first`, every value 0 but those given.
std::string yearLines(int first, const std::vector<std::pair<int, std::string>>& values = {}) {
    std::string text;
    // yearLines(2000, {{2003, "5"}}) gives "2000;0" to "2009;0" with "2003;5" in its place. A year
    // outside the ten is ignored. Values are text, not numbers, so the format is tested as well:
    // 0.1 plus 0.2 must print as "0.3", without the tail of binary rounding.
    for (int year = first; year < first + 10; ++year) {
        std::string value = "0";
        for (const auto& [y, v] : values)
            if (y == year)
                value = v;
        text += std::to_string(year) + ";" + value + "\n";
    }
    return text;
}

// The name becomes part of the test's name, so it must be unique among the cases and made of
// letters and digits.
struct TotalsCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
};

// The folder handling comes from CliGrafico and GetParam from the second base, which leaves the
// fixture usable by plain tests too.
class CliGraficoTotals : public CliGrafico, public testing::WithParamInterface<TotalsCase> {};

TEST_P(CliGraficoTotals, PrintsOneLinePerYear) {
    useMixedMovements();
    const ProgramResult result = grafico(GetParam().args);
    // Standard error is checked first, so a failing command shows its own message before the
    // difference in rows.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().expected);
}

// The mixed file: boundary days of 2005, 31/12/2004, a lower-case "i", "I " with a blank, "trigo" beside
// "Trigo", an intake without DESC, sales of 0.1 and 0.2, and "Maíz" stored in Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliGraficoTotals,
    testing::Values(
        TotalsCase{"IngresosDefaultsToIngresoProductos",
                   {"ingresos", "2000"},
                   yearLines(2000, {{2003, "1234609.8915"}, {2004, "100"}, {2005, "50"}})},
        TotalsCase{"IngresosClaseVentasWithDotDecimals",
                   {"ingresos", "2000", "--clase", "Ventas"},
                   yearLines(2000, {{2005, "2400"}, {2006, "0.3"}})},
        TotalsCase{"IngresosClaseOtros",
                   {"ingresos", "2000", "--clase", "Otros"},
                   yearLines(2000, {{2007, "350.75"}})},
        TotalsCase{"LowerCaseClassCountsNothing", {"ingresos", "2000", "--clase", "ventas"}, yearLines(2000)},
        TotalsCase{"GastosOtherRange",
                   {"gastos", "2001"},
                   yearLines(2001, {{2005, "99.99"}, {2009, "1"}, {2010, "5"}})},
        TotalsCase{"ProductoExactName",
                   {"productos", "2000", "--producto", "Trigo"},
                   yearLines(2000, {{2004, "100"}, {2005, "20"}})},
        TotalsCase{"ProductoCaseCounts",
                   {"productos", "2000", "--producto", "trigo"},
                   yearLines(2000, {{2005, "30"}})},
        TotalsCase{"ProductoUtf8ArgumentMatchesStoredText",
                   {"productos", "2000", "--producto", "Maíz"},
                   yearLines(2000, {{2003, "1234567.8915"}})},
        TotalsCase{"ProductoNoSuchName", {"productos", "2000", "--producto", "Centeno"}, yearLines(2000)}),
    [](const testing::TestParamInfo<TotalsCase>& testInfo) { return std::string(testInfo.param.name); });

// No movement file is copied in, and its absence counts as no movements, not as an error.
TEST_F(CliGrafico, WithoutMovementFileTenYearsOfZero) {
    const ProgramResult result = grafico({"gastos", "1995"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, yearLines(1995));
}

// Covers 9995 to 10004. Without movements, years of five digits do no harm; the same call with
// movements stops at 10000, as the failure cases below show.
TEST_F(CliGrafico, YearAbove9999WithoutMovementsGivesZeroRows) {
    const ProgramResult result = grafico({"gastos", "9995"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, yearLines(9995));
}

// Both streams are compared whole, so a case states exactly how far the table got before the
// error.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string out; // the rows completed before the failure
    std::string err;
};

class CliGraficoFailures : public CliGrafico, public testing::WithParamInterface<FailureCase> {};

// These calls are well formed and fail while being carried out, hence status 1; wrongly formed
// calls give 2.
TEST_P(CliGraficoFailures, MessageOnStandardErrorAndStatusOne) {
    useMixedMovements();
    const ProgramResult result = grafico(GetParam().args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

// The cases fail at three different points. A bad year is noticed before any row is printed. From
// 9995, five rows come out before 01/01/10000 is rejected as a date. With a PNG in a missing
// folder all ten rows are already out, so the table is printed before the image is written. That
// range ends in 2009, so the 5 that the mixed file has for 2010 does not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliGraficoFailures,
    testing::Values(
        FailureCase{"LetterInDesde", {"gastos", "20a0"}, "", "'20a0' no es un valor entero válido\n"},
        FailureCase{"YearAbove9999WithMovements",
                    {"gastos", "9995"},
                    "9995;0\n9996;0\n9997;0\n9998;0\n9999;0\n",
                    "'01/01/10000' no es una fecha válida\n"},
        FailureCase{"PngInAMissingFolder",
                    {"gastos", "2000", "--png", "no-existe/g.png"},
                    yearLines(2000, {{2005, "99.99"}, {2009, "1"}}),
                    "No se puede crear el archivo no-existe/g.png\n"}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return std::string(testInfo.param.name); });

// In order: productos without its --producto, --clase on a chart that does not take it, a missing
// year, and an unknown chart. Standard output must stay empty, so that a script reading the rows
// never takes the usage text for data.
TEST_F(CliGrafico, WrongCallsAreUsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"productos", "2000"},
                                                 {"gastos", "2000", "--clase", "Ventas"},
                                                 {"ingresos"},
                                                 {"cosechas", "2000"}}) {
        const ProgramResult result = grafico(args);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_NE(result.err.find("Uso: zalvo-cli"), std::string::npos) << args[0];
    }
}

// Width and height from the PNG's IHDR chunk, which always comes first.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of
    // width and 4 of height. That puts the type at 12, the width at 16 and the height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A missing file or one shorter than 24 bytes leaves the stream failed. The result is then 0
    // by 0, which matches no expected size, so the caller's comparison fails without a separate
    // check.
    if (!in || !std::equal(signature, signature + 8, header) ||
        std::string(header + 12, header + 16) != "IHDR")
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 02 A1 is 2 * 256 + 161 = 673. Each
    // byte is widened to 32 unsigned bits before the shift, because moving a high byte 24 places
    // in a signed int could overflow.
    auto bigEndian = [&](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST_F(CliGrafico, AYearTableThatCannotBeWrittenFails) {
    useMixedMovements();
    // /dev/full is a Linux device on which writes fail as if the disk were full. The command has
    // to notice this and end with status 1, or a cut-off table would pass for a complete one.
    const auto result =
        runProgram(ZALVO_CLI_PATH, {"grafico", "gastos", "2020"}, folder_.string(), "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error de escritura: no se pudo escribir la salida de la orden.\n");
}

TEST_F(CliGrafico, PngOfTheChartAtItsWindowSize) {
    useMixedMovements();
    // The file name has to be the last argument, since args.back() is used to find the image
    // afterwards.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ingresos", "2000", "--clase", "Ventas", "--png", "ingresos.png"},
          {"gastos", "2000", "--png", "gastos.png"},
          {"productos", "2000", "--producto", "Trigo", "--png", "productos.png"}}) {
        const ProgramResult result = grafico(args);
        EXPECT_EQ(result.status, 0) << args[0];
        EXPECT_EQ(result.err, "") << args[0];
        // Asking for an image does not replace the table. None of the three charts has anything in
        // 2000, so the first row is the same for them.
        EXPECT_EQ(result.out.substr(0, 7), "2000;0\n") << args[0];
        EXPECT_EQ(pngSize(file(args.back())), std::make_pair(std::uint32_t{673}, std::uint32_t{377}))
            << args[0];
    }
}

// Outside a desktop session (no runtime folder, no display, no platform chosen) the commands that paint
// start Qt without a word: standard error is for the command's own messages.
TEST_F(CliGrafico, PaintingCommandsAreQuietOutsideADesktopSession) {
    useMixedMovements();
    // The variables are removed from the test process itself, so their values are kept here and
    // put back at the end; otherwise later tests in the same process would run without them.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // The value is copied into a string before unsetenv, because the pointer from getenv need
        // not stay valid once the environment changes.
        if (const char* value = std::getenv(name))
            kept.emplace_back(name, value);
        unsetenv(name);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"grafico", "gastos", "2000", "--png", "gastos.png"},
          {"informe", "movimientos", "2005", "--pdf", "informe.pdf"}}) {
        const ProgramResult result = runProgram(ZALVO_CLI_PATH, args, folder_.string());
        // The checks in this loop are EXPECT and not ASSERT on purpose: an ASSERT would leave the
        // test before the environment is restored.
        EXPECT_EQ(result.status, 0) << args[0];
        EXPECT_EQ(result.err, "") << args[0];
        EXPECT_TRUE(std::filesystem::exists(file(args.back()))) << args[0];
    }
    // Only variables that were set before are restored; the others stay unset, as they were found.
    for (const auto& [name, value] : kept)
        setenv(name.c_str(), value.c_str(), 1);
}

} // namespace
