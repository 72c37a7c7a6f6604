/*
 * Runs zalvo-cli's entry commands in a temporary folder and compares the data files byte for byte.
 * A test writes its starting files with write, runs commands, and checks the result with file, or
 * with snapshot when nothing may change. Accepted entries go through run, which also demands
 * silence; refused ones go through cli, and their status, message and untouched folder are
 * checked. Status 1 stands for an entry or file that is refused and 2 for wrong usage. Expected
 * movement files are built by movementFile, so the separators between records are checked along
 * with the values.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "tests/common/DataFileHeaders.h"
#include "tests/common/ForeignFiles.h"

namespace fs = std::filesystem;

namespace {

// Expected files start with this header, so a command that altered the header would fail the
// comparisons as well.
const std::string& header = data_file_headers::movements;

const std::string& productHeader = data_file_headers::products;

// A movement file with these record lines (the last one without its trailing comma, as saved).
std::string movementFile(const std::vector<std::string>& records) {
    // Records A and B give the header, A, a comma with CR LF, then B with CR LF alone. With no
    // records the result is the bare header.
    std::string bytes = header;
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes += records[i] + (i + 1 < records.size() ? ",\r\n" : "\r\n");
    return bytes;
}

// Opened as binary so that CR LF arrives unchanged. A file that cannot be opened gives an empty
// string, the same as an empty file, so tests that care about the difference ask fs::exists or
// compare snapshots.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An empty working folder of its own for each test; zalvo-cli runs in it.
class CliEntries : public ::testing::Test {
protected:
    // Set by SetUp and removed by TearDown; commands run in it, which is why the tests can give
    // plain file names.
    fs::path folder;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zalvo-cli-entries-XXXXXX").string();
        // mkdtemp creates the folder and writes its unique name over the X's, so it needs the
        // string's own buffer; folder is taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Takes any outcome, for commands expected to fail; run below is the strict form for those
    // that must succeed.
    ProgramResult cli(const std::vector<std::string>& args) {
        return runProgram(ZALVO_CLI_PATH, args, folder);
    }

    void write(const std::string& name, const std::string& bytes) {
        // Binary keeps the line ends as given, and an existing file is replaced. The unnamed
        // stream closes at the end of the statement, so the bytes are in the file before the next
        // command starts.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string file(const std::string& name) { return readBytes(folder / name); }

    // Every file of the folder with its bytes: a refused command must leave exactly this.
    std::map<std::string, std::string> snapshot() {
        // Keyed by name, so two snapshots differ when a file is added or removed as well as when
        // bytes change.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = readBytes(entry.path());
        return files;
    }

    // A successful entry prints nothing, so a warning fails here even with status 0. The fatal
    // check leaves only this helper: the test that called it goes on.
    void run(const std::vector<std::string>& args) {
        const auto result = cli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
};

// The sales name movement 1, the income, and change it as well as adding their own rows: sold 200
// + 300 = 500, total 200 × 12 + 300 × 10 = 5400. The input forms are made uniform on the way:
// "300,0" becomes 300, "1/4/2001" becomes 01/04/2001, "35,75" becomes 35.75 and "-0.5" keeps its
// sign.
TEST_F(CliEntries, RecordsEveryKindOfEntryAsTheWindowsDo) {
    run({"producto", "Trigo", "K"});
    run({"producto", "avena", "U"});
    run({"ingreso-producto", "05/03/2001", "Trigo", "1500"});
    run({"venta", "10/03/2001", "1", "200", "12"});
    run({"venta", "11/03/2001", "1", "300,0", "10"});
    run({"gasto", "1/4/2001", "Gasóleo del tractor €", "35,75"});
    run({"otro-ingreso", "02/04/2001", "Subvención", "-0.5"});

    EXPECT_EQ(
        file("Movimientos.DATA"),
        movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\"",
                      "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"",
                      "\"11/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\"",
                      // UTF-8 arguments are kept as Windows-1252 bytes (ó, €)
                      "\"01/04/2001\",\"G\",\"Gas\xF3leo del tractor \x80\",\"0\",\"0\",\"0\",\"35.75\"",
                      "\"02/04/2001\",\"O\",\"Subvenci\xF3n\",\"0\",\"0\",\"0\",\"-0.5\""}));
    // The catalogue keeps the order of entry and is not sorted.
    EXPECT_EQ(file("Productos.DATA"), productHeader + "\"Trigo\",\"K\",\r\n\"avena\",\"U\"\r\n");
}

// Of 10 weighed, 4 are sold, so 6 are left: 6.001 is refused and 6 passes. The income's row then
// has 10 sold and a total of 8 + 6 × 2.5 = 23.
TEST_F(CliEntries, SellingExactlyWhatIsLeftPassesAndOneThousandthMoreIsRefused) {
    write("Movimientos.DATA", movementFile({R"("01/01/2024","I","Patatas","10","4","0","8")"}));
    const auto before = snapshot();
    const auto refused = cli({"venta", "02/01/2024", "1", "6.001", "1"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "La cantidad vendida sobrepasa la existente.\n");
    EXPECT_EQ(snapshot(), before);

    run({"venta", "02/01/2024", "1", "6", "2,5"});
    EXPECT_EQ(file("Movimientos.DATA"),
              movementFile({"\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"10\",\"0\",\"23\"",
                            "\"02/01/2024\",\"V\",\"Patatas\",\"0\",\"6\",\"2.5\",\"15\""}));
}

// The file has two movements and the catalogue one product, which the cases rely on: movement 2 is
// an expense with weight 0, so there is nothing to sell from it, and position 3 is past the end.
TEST_F(CliEntries, RefusedEntriesSayWhyAndChangeNoFile) {
    write("Movimientos.DATA", movementFile({R"("01/01/2024","I","Patatas","10","4","0","8")",
                                            R"("02/01/2024","G","Abono","0","0","0","30")"}));
    write("Productos.DATA", productHeader + "\"Patatas\",\"K\"\r\n");
    // One character over the limit of 40, the shortest text that must be refused.
    const std::string fortyOne(41, 'x');
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Names and units are compared with their case: "patatas" is not "Patatas", and "k" is not K.
    // The lone byte C3 begins a UTF-8 character that never ends, and the message shows the
    // replacement character in its place.
    const Case cases[] = {
        {{"gasto", "31/02/2024", "Abono", "3"}, "'31/02/2024' no es una fecha válida"},
        {{"gasto", "  /  /    ", "Abono", "3"}, "'  /  /    ' no es una fecha válida"},
        {{"otro-ingreso", "1/1/24", "Venta de paja", "3"}, "'1/1/24' no es una fecha válida"},
        {{"gasto", "01/01/2024", "Abono", "3,5.1"}, "'3,5.1' no es un valor de coma flotante válido"},
        {{"gasto", "01/01/2024", "Abono", "1e3"}, "'1e3' no es un valor de coma flotante válido"},
        {{"gasto", "01/01/2024", fortyOne, "3"}, "La descripción tiene 41 caracteres y solo caben 40"},
        {{"venta", "03/01/2024", "2", "1", "1"}, "La cantidad vendida sobrepasa la existente."},
        {{"venta", "03/01/2024", "3", "1", "1"}, "No hay movimiento en la posición 3"},
        {{"venta", "03/01/2024", "0", "1", "1"}, "La posición del movimiento empieza en 1"},
        {{"venta", "03/01/2024", "uno", "1", "1"}, "'uno' no es un valor entero válido"},
        {{"venta", "31/13/2024", "1", "1", "1"}, "'31/13/2024' no es una fecha válida"},
        {{"ingreso-producto", "03/01/2024", "patatas", "1"},
         "El producto \"patatas\" no está en Productos.DATA"},
        {{"producto", "Cebollas", "k"}, "La unidad del producto es U (unidades) o K (kilogramos)"},
        // What Windows-1252 cannot hold is named, never stored as "?".
        {{"gasto", "01/01/2024", "Abono Ω", "3"},
         "La descripción lleva el carácter «Ω», que los archivos de datos no pueden guardar"},
        {{"otro-ingreso", "01/01/2024", "Venta 中", "3"}, "La descripción lleva el carácter «中»"},
        {{"producto", "Fresas 🍓", "K"}, "El nombre del producto lleva el carácter «🍓»"},
        {{"ingreso-producto", "03/01/2024", "Patatas\xC3", "1"},
         "El nombre del producto lleva el carácter «\xEF\xBF\xBD»"},
    };
    // Taken once for all the cases, as none may change a file; a change made by one would also
    // fail those after it.
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = cli(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // rfind from position 0 can match only at the start, so the message must open stderr; what
        // follows it is free.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_EQ(snapshot(), before);
    }
}

// Saving after a partial read would write back only the first movement and lose the second, so
// every command that writes movements must refuse the file, whatever its own arguments.
TEST_F(CliEntries, PartlyReadFilesAreNeverSavedOver) {
    // The second record's date cannot be read: only the first would reach a table.
    const std::string movements = movementFile(
        {R"("01/01/2024","I","Patatas","10","0","0","0")", R"("31/02/2024","G","Abono","0","0","0","30")"});
    write("Movimientos.DATA", movements);
    write("Productos.DATA", productHeader + "\"Patatas\",\"K\"\r\n");
    const auto before = snapshot();
    const std::vector<std::vector<std::string>> commands = {
        {"gasto", "01/02/2024", "Abono", "3"},
        {"venta", "01/02/2024", "1", "1", "1"},
        {"ingreso-producto", "01/02/2024", "Patatas", "1"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto result = cli(args);
        EXPECT_EQ(result.status, 1);
        // The reason names the value that stopped the reading, not the date given in the command,
        // which is valid.
        EXPECT_EQ(result.err,
                  "El archivo Movimientos.DATA no se pudo leer entero ('31/02/2024' no es una fecha "
                  "válida); no se ha guardado nada.\n");
        EXPECT_EQ(snapshot(), before);
    }
}

// The reported case: the income's last value and its line end cut off leave a line ending in a comma,
// which reads as two whole movements; and a file cut right after a line end, whose last record line
// keeps the comma of a line followed by another. Neither is saved over.
TEST_F(CliEntries, FilesCutAfterACommaOrALineEndAreNeverSavedOver) {
    run({"gasto", "11/03/2021", "Gasoleo", "12,5"});
    run({"otro-ingreso", "12/03/2021", "Alquiler", "350,75"});
    // The last line ends in "350.75" and CR LF, 8 + 2 bytes, so taking off 10 leaves the comma
    // before the value as the last byte.
    const std::string whole = file("Movimientos.DATA");
    // Ends just before the second record: the first line is whole, CR LF included, but its comma
    // announces a record that is not there.
    const std::string firstLineOnly = whole.substr(0, whole.find("\"12/03/2021\""));
    struct Case {
        std::string bytes;
        const char* how;
    } cases[] = {
        {whole.substr(0, whole.size() - 10), "su última línea termina en una coma, sin fin de línea"},
        {firstLineOnly, "su última línea de registro termina en la coma que solo llevan las líneas seguidas"},
    };
    // Both cuts pass through verificar and through a save, which must give the same reason, each
    // with its own opening words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        write("Movimientos.DATA", c.bytes);
        const auto checked = cli({"verificar", "Movimientos.DATA"});
        EXPECT_EQ(checked.status, 1);
        EXPECT_EQ(checked.err.rfind(std::string("Movimientos.DATA: está cortado: ") + c.how, 0), 0u)
            << checked.err;
        const auto before = snapshot();
        const auto refused = cli({"gasto", "13/03/2021", "Gasoleo", "1"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(std::string("El archivo Movimientos.DATA está cortado: ") + c.how),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(snapshot(), before);
    }
    // The message says how to mend a last field without value that lost its line end; mended so, the
    // file is whole again.
    write("Movimientos.DATA", whole.substr(0, whole.size() - 10));
    EXPECT_NE(cli({"verificar", "Movimientos.DATA"}).err.find("fin de línea se leerá como entero"),
              std::string::npos);
    // With its line end back, the last line is read as a record whose final field has no value, so
    // the file counts as whole.
    write("Movimientos.DATA", whole.substr(0, whole.size() - 10) + "\r\n");
    EXPECT_EQ(cli({"verificar", "Movimientos.DATA"}).status, 0);
}

// A hand-edited line with values outside quotes loads them as fields without value; a save would write
// them so. Every writer refuses the file, naming the line; verificar names it and fails.
TEST_F(CliEntries, TextOutsideQuotesIsNeverSavedOver) {
    // In both files the fault is in the second record. The lines reported, 13 and 8, count from
    // the top of the file, header included, so that the user can find them in an editor.
    write("Movimientos.DATA", movementFile({R"("09/03/2021","G","Gasoil","0","0","0","30")",
                                            R"("10/03/2021","G","Abono",0,0,0,2500)"}));
    write("Productos.DATA", productHeader + "\"Patatas\",\"K\",\r\n\"Trigo\",K\r\n");
    // Sound in itself, so the refusal of importar comes from the movements it would be added to.
    write("nuevos.csv", "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n01/04/2021,G,Luz,0,0,0,5\r\n");
    // Both files are named in one run: the first bad one does not stop the check of the next.
    const auto checked = cli({"verificar", "Movimientos.DATA", "Productos.DATA"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err,
              "Movimientos.DATA: la línea 13 tiene texto fuera de comillas, que no se lee (cada valor "
              "va entre comillas dobles)\n"
              "Productos.DATA: la línea 8 tiene texto fuera de comillas, que no se lee (cada valor va "
              "entre comillas dobles)\n");
    const auto before = snapshot();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"gasto", "11/03/2021", "Luz", "5"},
         "El archivo Movimientos.DATA no se pudo leer entero: la línea 13"},
        {{"venta", "11/03/2021", "1", "1", "1"},
         "El archivo Movimientos.DATA no se pudo leer entero: la línea 13"},
        {{"importar", "nuevos.csv"}, "El archivo Movimientos.DATA no se pudo leer entero: la línea 13"},
        {{"producto", "Cebada", "K"}, "El archivo Productos.DATA no se pudo leer entero: la línea 8"},
    };
    // Each command must name the file it would write: producto stops at the catalogue, the others
    // at the movements.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = cli(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_NE(result.err.find("No se ha guardado nada"), std::string::npos) << result.err;
        EXPECT_EQ(snapshot(), before);
    }
}

// What importar refuses, the entry commands refuse too: control characters in a text would reach the
// terminal raw through exportar and existencias.
TEST_F(CliEntries, ControlCharactersAreRefusedByEveryEntryCommand) {
    write("Productos.DATA", productHeader + "\"Patatas\",\"K\"\r\n");
    // Holds the byte 1B, with which terminals begin a command; printed raw, the rest would be
    // obeyed instead of shown.
    const std::string escape = "A\x1B]0;x\x07B";
    // The tab and the byte 7F count as control characters too. In ingreso-producto the name is
    // also absent from the catalogue, yet the complaint must be about the character.
    const std::vector<std::vector<std::string>> commands = {
        {"gasto", "01/01/2024", escape, "1"},
        {"otro-ingreso", "01/01/2024", escape, "1"},
        {"producto", escape, "K"},
        {"ingreso-producto", "01/01/2024", escape, "1"},
        {"gasto", "01/01/2024", "Tab\there", "1"},
        {"gasto", "01/01/2024", "Del\x7F", "1"},
    };
    const auto before = snapshot();
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto result = cli(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("lleva un carácter de control"), std::string::npos) << result.err;
        // The message must not repeat the raw byte, or the refusal itself would send it to the
        // terminal.
        EXPECT_EQ(result.err.find('\x1B'), std::string::npos);
        EXPECT_EQ(snapshot(), before);
    }
}

// Every command that writes a file must first recognise it as one of the program's and be allowed
// to write it. The two data files are tried separately, because each command saves to only one of
// them.
TEST_F(CliEntries, FilesThatAreNotTheProgramsAreLeftAlone) {
    const std::string catalogue = productHeader + "\"Patatas\",\"K\"\r\n";
    const std::string movements = movementFile({R"("01/01/2024","I","Patatas","10","0","0","0")"});
    const std::vector<std::vector<std::string>> movementCommands = {
        {"gasto", "01/02/2024", "Abono", "3"},
        {"otro-ingreso", "01/02/2024", "Paja", "3"},
        {"venta", "01/02/2024", "1", "0", "1"},
        {"ingreso-producto", "01/02/2024", "Patatas", "1"},
    };
    // An empty message means that the wording is left open and stderr need only name the file.
    struct Case {
        std::string name;
        std::string file;  // the data file that is not the program's
        std::string bytes; // what it holds
        std::string message;
        bool readOnly = false;
    };
    std::vector<Case> cases;
    for (const auto& notTable : foreign_files::notTableFiles())
        cases.push_back({notTable.name, "Movimientos.DATA", notTable.bytes, ""});
    for (const auto& layout : foreign_files::foreignMovementLayouts())
        cases.push_back(
            {layout.name, "Movimientos.DATA", layout.bytes,
             std::string("El archivo Movimientos.DATA no tiene los campos de Zalvo: ") + layout.differs});
    cases.push_back({"read-only movements", "Movimientos.DATA", movements,
                     "El archivo Movimientos.DATA es de solo lectura.", true});
    cases.push_back({"read-only catalogue", "Productos.DATA", catalogue,
                     "El archivo Productos.DATA es de solo lectura.", true});
    cases.push_back({"catalogue that is plain text", "Productos.DATA", "Patatas\n",
                     "El archivo Productos.DATA no es un archivo de datos de Zalvo"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files start each case as good ones, so what the last case left has no effect; the
        // foreign bytes go over one of them afterwards.
        write("Movimientos.DATA", movements);
        write("Productos.DATA", catalogue);
        write(c.file, c.bytes);
        // Only after the bytes are written, since a read-only file could not be opened for
        // writing.
        if (c.readOnly)
            fs::permissions(folder / c.file,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const auto before = snapshot();
        // producto saves the catalogue alone, so it is the command for that file; the four others
        // save movements.
        auto commands = c.file == "Productos.DATA"
                            ? std::vector<std::vector<std::string>>{{"producto", "Ajos", "U"}}
                            : movementCommands;
        for (const auto& args : commands) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const auto result = cli(args);
            EXPECT_EQ(result.status, 1);
            if (!c.message.empty()) {
                EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
            } else {
                EXPECT_NE(result.err.find("Movimientos.DATA"), std::string::npos) << result.err;
            }
            EXPECT_EQ(snapshot(), before);
        }
        // Gives the write permission back, or the next case could not replace the file. The checks
        // above are not fatal, so a failed one still reaches this line.
        fs::permissions(folder / c.file, fs::perms::owner_write, std::filesystem::perm_options::add);
    }
}

// In doubles 0.1 + 0.2 gives 0.30000000000000004, more than the 0.3 in stock. A plain comparison
// would refuse the second sale and a plain sum would store those digits; the sale must pass and
// the file must say 0.3.
TEST_F(CliEntries, SellingOneTenthThenTwoTenthsOfThreeTenthsIsAllOfIt) {
    write("Movimientos.DATA", movementFile({R"("01/01/2024","I","Uva","0.3","0","0","0")"}));
    run({"venta", "02/01/2024", "1", "0,1", "1"});
    run({"venta", "03/01/2024", "1", "0,2", "1"});
    EXPECT_EQ(file("Movimientos.DATA"),
              movementFile({"\"01/01/2024\",\"I\",\"Uva\",\"0.3\",\"0.3\",\"0\",\"0.3\"",
                            "\"02/01/2024\",\"V\",\"Uva\",\"0\",\"0.1\",\"1\",\"0.1\"",
                            "\"03/01/2024\",\"V\",\"Uva\",\"0\",\"0.2\",\"1\",\"0.2\""}));
}

// Numbers are refused at two points: when the argument is read, and when a value worked out from
// good arguments would not fit in its field.
TEST_F(CliEntries, NumbersTheFileCannotHoldAreRefused) {
    // Stock of 1E300 lets a sale of 10^200 through the check on what is left, so that the amount
    // is what fails.
    write("Movimientos.DATA", movementFile({R"("01/01/2024","I","Uva","1E300","0","0","0")"}));
    // A one and then zeros: 10^200, 10^330.
    const auto powerOfTen = [](std::size_t zeros) {
        std::string digits(zeros + 1, '0');
        digits.front() = '1';
        return digits;
    };
    // Fits in a double, but multiplied by itself gives 10^400, far past the largest, about 1.8 ×
    // 10^308.
    const std::string tenTo200 = powerOfTen(200);
    const auto before = snapshot();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The third case has 15 + 294 = 309 digits, just above the largest double. The comma case is
    // 10^-331, which a double can only hold as 0. The last is -5 × 10^-311, which a double can
    // hold only with fewer digits than usual, so it is refused as well.
    const Case cases[] = {
        {{"venta", "02/01/2024", "1", tenTo200, tenTo200},
         "El valor que se guardaría en PRECIOTOT es demasiado grande para un número. No se ha guardado "
         "nada."},
        {{"gasto", "02/01/2024", "Abono", powerOfTen(330)},
         std::string(1, '\'').append(powerOfTen(330)).append("' no es un valor")},
        // Past the largest double by less than its last digit: refused too, never taken as the largest.
        {{"gasto", "02/01/2024", "Abono", std::string("179769313486232").append(294, '0')},
         "'179769313486232"},
        // Not zero, yet below what a double keeps whole: refused, never taken as the largest or as 0.
        {{"gasto", "02/01/2024", "Abono", std::string("0,").append(330, '0').append("1")},
         std::string("'0,").append(330, '0').append(
             "1' no es cero, pero es demasiado pequeño para guardarlo")},
        {{"otro-ingreso", "02/01/2024", "Subvenci\xC3\xB3n", "-0." + std::string(310, '0') + "5"},
         "'-0." + std::string(310, '0') + "5' no es cero, pero es demasiado pequeño para guardarlo"},
    };
    for (const Case& c : cases) {
        const auto result = cli(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_EQ(snapshot(), before);
    }
    // Small numbers a double keeps are taken as before.
    EXPECT_EQ(cli({"gasto", "02/01/2024", "Abono", "0,0001"}).status, 0);
    // Then every command still reads the file.
    EXPECT_EQ(cli({"verificar", "Movimientos.DATA"}).status, 0);
}

// Two arguments where gasto takes three: the answer is the list of arguments with status 2, given
// before any data file is created.
TEST_F(CliEntries, WrongArgumentCountIsAUsageError) {
    const auto result = cli({"gasto", "01/01/2024", "Abono"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("FECHA DESCRIPCION IMPORTE"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Movimientos.DATA"));
}

} // namespace
