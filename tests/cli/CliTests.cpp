/*
 * Runs the built command-line program as a child process through runProgram and compares its exit
 * status, standard output and standard error with exact text, or with key fragments where the
 * wording is left open. The expected status is 0 on success, 1 when a file, a folder or the output
 * fails, and 2 for a wrong command line. The tests share the fixture folder and only read it; the
 * one that needs shortened files makes its copies in a temporary folder.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"

namespace {

// The build must define ZALVO_CLI_FIXTURES as a string literal. The path has to be absolute, since
// the -C test hands it to a child started in "/".
const std::string fixtures = ZALVO_CLI_FIXTURES;

// Starting in the fixture folder lets tests pass bare file names, which the messages then repeat
// as given.
ProgramResult zalvoCli(const std::vector<std::string>& args, const std::string& workDir = fixtures) {
    return runProgram(ZALVO_CLI_PATH, args, workDir);
}

const std::string movementFields = "campos FECHA, TIPO, DESC, PESO, VENDIDO, PRECIOUNI, PRECIOTOT";

} // namespace

TEST(CliFixtures, WorkedExampleIsTheFullSizeWithCrLf) {
    // The fixture is the 492-byte two-record example; a checkout that changed its line ends would not be.
    EXPECT_EQ(std::filesystem::file_size(fixtures + "/Movimientos.DATA"), 492u);
}

TEST(CliVerificar, ReportsRecordsAndFieldsOfEachFile) {
    const auto result = zalvoCli({"verificar", "Movimientos.DATA", "Productos.DATA", "Textos.DATA"});
    EXPECT_EQ(result.status, 0);
    // One line per file, in argument order. The 10 records of Textos.DATA are the ten rows the
    // quoting test expects from exportar, so a record added to that fixture changes both tests.
    EXPECT_EQ(result.out, "Movimientos.DATA: 2 registros; " + movementFields +
                              "\n"
                              "Productos.DATA: 3 registros; campos NOMBRE, TIPO\n"
                              "Textos.DATA: 10 registros; " +
                              movementFields + "\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliVerificar, BrokenFilesGiveTheReaderMessageAndTheOthersAreStillChecked) {
    const auto result = zalvoCli({"verificar", "FechaMala.DATA", "Movimientos.DATA", "Nada.DATA",
                                  "TipoDesconocido.DATA", "Productos.DATA"});
    // One file that fails is enough for status 1, although two of the five load.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Movimientos.DATA: 2 registros; " + movementFields +
                              "\n"
                              "Productos.DATA: 3 registros; campos NOMBRE, TIPO\n");
    // Failures go to standard error in argument order, each with the file name as typed put before
    // the reader's message.
    EXPECT_EQ(result.err, "FechaMala.DATA: '31/02/2024' no es una fecha válida\n"
                          "Nada.DATA: No se puede abrir el archivo Nada.DATA\n"
                          "TipoDesconocido.DATA: Unknown field type (string) in CSV file. "
                          "(NOMBRE=string,40,\"NOMBRE\",\"\",40)\n");
}

TEST(CliVerificar, DashCTakesFileNamesInThatFolder) {
    // The child starts in "/", so the bare name resolves only if -C is applied.
    const auto result = runProgram(ZALVO_CLI_PATH, {"-C", fixtures, "verificar", "Productos.DATA"}, "/");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Productos.DATA: 3 registros; campos NOMBRE, TIPO\n");

    const auto missingFolder = zalvoCli({"-C", "no-existe", "verificar", "Productos.DATA"});
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.out, "");
    EXPECT_NE(missingFolder.err.find("no-existe"), std::string::npos);
}

TEST(CliVerificar, SingularForOneRecordAndEmptyTable) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zalvo-cli-verificar";
    // Accepting an existing folder here, and overwriting in the copies, lets the test run again
    // over what an interrupted run left behind.
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(fixtures + "/Movimientos.DATA", dir / "Uno.DATA",
                               std::filesystem::copy_options::overwrite_existing);
    // Drop the last record line (and the comma that then ends the new last line does no harm).
    std::filesystem::resize_file(dir / "Uno.DATA", 492 - 49);
    std::filesystem::copy_file(fixtures + "/Movimientos.DATA", dir / "Vacio.DATA",
                               std::filesystem::copy_options::overwrite_existing);
    // Cuts 49 + 51 = 100 bytes, which leaves 392: the field definitions survive, as the expected
    // field list shows, but no record does.
    std::filesystem::resize_file(dir / "Vacio.DATA", 492 - 49 - 51);

    const auto result = zalvoCli({"verificar", "Uno.DATA", "Vacio.DATA"}, dir.string());
    EXPECT_EQ(result.status, 0);
    // Only a count of one takes the singular; zero reads "registros".
    EXPECT_EQ(result.out, "Uno.DATA: 1 registro; " + movementFields +
                              "\n"
                              "Vacio.DATA: 0 registros; " +
                              movementFields + "\n");
    std::filesystem::remove_all(dir);
}

TEST(CliExportar, WorkedExampleAsCsv) {
    const auto result = zalvoCli({"exportar", "Movimientos.DATA"});
    EXPECT_EQ(result.status, 0);
    // EF BB BF is the UTF-8 byte order mark, by which spreadsheets recognise the encoding. It
    // comes once, before the header, and every row ends in CR LF.
    EXPECT_EQ(result.out, "\xEF\xBB\xBF"
                          "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n"
                          "05/03/2001,I,Trigo,1500,200,0,2400\r\n"
                          "10/03/2001,V,Trigo,0,200,12,2400\r\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliExportar, QuotingAccentsNullsNumbersAndFormulaGuard) {
    const auto result = zalvoCli({"exportar", "Textos.DATA"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The guard comes before the quoting: a text of CR and "=1+2" first gets its apostrophe, and
    // the quotes then enclose both.
    const std::string expected =
        "\xEF\xBB\xBF"
        "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n"
        // quotes doubled, the comma forces quoting, "%%" is one percent sign
        "05/03/2001,O,\"Alquiler \"\"nave\"\", 50%\",0,0,0,350.75\r\n"
        // 0xED becomes UTF-8 í; raw CR and LF inside a quoted cell; an empty number is NULL;
        // a negative amount is a number and is not guarded
        "31/12/2024,G,\"L\xC3\xADnea 1\rL\xC3\xADnea 2\nfin\",,0,1.5E-5,-2400.75\r\n"
        // a formula is neutralised; large and small numbers in the 15-digit form; year 99 kept
        "01/01/0099,G,'=SUMA(A1:A2),1E15,0.1,123456789012345,0\r\n"
        "29/02/2000,G,'+34 600,,,,\r\n"
        "01/02/2003,G,'-descuento,,,,\r\n"
        "01/02/2003,G,'@usuario,,,,\r\n"
        // a TAB or CR ahead of a formula is guarded too (the CR forces quoting)
        "01/02/2003,G,'\t=1+2,,,,\r\n"
        "01/02/2003,G,\"'\r=1+2\",,,,\r\n"
        // an empty text is an empty cell like a NULL
        ",,,,,,\r\n"
        // a short line leaves the missing fields NULL; "=" inside a text is harmless
        "01/02/2003,,a=b+c,,,,\r\n";
    EXPECT_EQ(result.out, expected);
}

TEST(CliExportar, AccentedProductNamesBecomeUtf8) {
    const auto result = zalvoCli({"exportar", "Productos.DATA"});
    EXPECT_EQ(result.status, 0);
    // The literal is split after \xB1 because a hex escape takes in every hex digit that follows,
    // and the "a" of "Piña" is one.
    EXPECT_EQ(result.out, "\xEF\xBB\xBF"
                          "NOMBRE,TIPO\r\nMa\xC3\xADz,K\r\nPi\xC3\xB1"
                          "a,U\r\nAvena,K\r\n");
}

// Empty output rules out even the byte order mark and the header, so the file must load before the
// first byte is written. Unlike verificar, exportar does not put the file name before the message.
TEST(CliExportar, FileThatDoesNotLoadWritesNoCsv) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"Nada.DATA", "No se puede abrir el archivo Nada.DATA\n"},
        {"FechaMala.DATA", "'31/02/2024' no es una fecha válida\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = zalvoCli({"exportar", c.file});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
    }
}

// /dev/full opens normally but fails each write for lack of space. runProgram leaves `out` empty
// when it is given an output path, so only the status and the error text can be checked.
TEST(CliExportar, FullOutputDeviceIsAWriteError) {
    const auto result = runProgram(ZALVO_CLI_PATH, {"exportar", "Movimientos.DATA"}, fixtures, "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error de escritura\n");
}

TEST(CliOutput, EveryCommandWhoseOutputCannotBeWrittenFails) {
    const std::string outputLost = "Error de escritura: no se pudo escribir la salida de la orden.\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } const cases[] = {
        {{"verificar", "Movimientos.DATA", "Productos.DATA"}, outputLost},
        {{"--help"}, outputLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = runProgram(ZALVO_CLI_PATH, c.args, fixtures, "/dev/full");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(CliUsage, WrongCommandLinesExitWithTwoAndShowTheUsage) {
    // In order: no command, an unknown one, each command without its file, one file too many for
    // exportar, -C without a folder, and -C with a folder but no command.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"borrar", "Movimientos.DATA"},
        {"verificar"},
        {"exportar"},
        {"exportar", "Movimientos.DATA", "Productos.DATA"},
        {"-C"},
        {"-C", "."},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto result = zalvoCli(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(result.err.rfind("zalvo-cli: ", 0), 0u);
        EXPECT_NE(result.err.find("Uso: zalvo-cli"), std::string::npos);
    }
}

TEST(CliUsage, HelpGoesToStandardOutputAndListsEveryCommandAndExitStatus) {
    const auto result = zalvoCli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* text :
         {"Uso: zalvo-cli", "verificar FICHERO...", "exportar FICHERO", "-C CARPETA", "2 si",
          // which CSV a Spanish spreadsheet wants, and how repeated rows are let in
          "español use exportar --punto-y-coma", "--aunque-repetidos"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;

    // Each summary starts in the same column on screen, accented calls ("PARÁMETROS") included.
    const auto commands = result.out.substr(result.out.find("\u00d3rdenes:\n") + 10);
    // Holds the distinct starting columns; aligned summaries leave exactly one element.
    std::set<std::size_t> summaryColumns;
    std::size_t lines = 0;
    // Walks the lines after the heading until a newline is found right at `start`, which is the
    // blank line that closes the list. The help text must keep that blank line, or the walk runs
    // past the commands.
    for (std::size_t start = 0, end = 0; (end = commands.find('\n', start)) != start;
         start = end + 1, ++lines) {
        const std::string line = commands.substr(start, end - start);
        // Searching from index 2 skips a two-space indent. The next double space ends the call, so
        // a call may not contain one itself.
        const std::size_t gap = line.find("  ", 2);
        // ASSERT rather than EXPECT, because the steps below need a real position.
        ASSERT_NE(gap, std::string::npos) << line;
        // This is a byte offset: "PARÁMETROS" has 10 characters but 11 bytes, so comparing offsets
        // directly would report an aligned line as one column off.
        const std::size_t summary = line.find_first_not_of(' ', gap);
        // Characters, not bytes: count the bytes that do not continue a UTF-8 sequence.
        summaryColumns.insert(static_cast<std::size_t>(
            std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(summary),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })));
    }
    // Guards against a walk that stops early, where a few aligned lines would pass the next check.
    EXPECT_GE(lines, 9u);
    EXPECT_EQ(summaryColumns.size(), 1u) << result.out;
}
