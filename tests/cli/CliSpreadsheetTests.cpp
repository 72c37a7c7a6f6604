/*
 * Exercises the command line's exchange with spreadsheets: movements exported as CSV or as a
 * workbook, CSV files imported, and the stock listing. Most tests write data files into the
 * fixture's folder, run the program there and compare its messages, its exit status and the data
 * file's bytes. Importing appends to Movimientos.DATA, so tests that check only the imported rows
 * delete that file first. Workbooks are unpacked with unzip and their XML is searched as text,
 * while one test calls the workbook builder directly. Throughout, status 2 answers a wrongly
 * written command and status 1 a request that was understood but refused.
 */
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>

#include "CliFolderTest.h"
#include "cli/XlsxExport.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

namespace fs = std::filesystem;

namespace {

// A small farm as the windows leave it, with texts a spreadsheet would trip on.
const std::vector<std::string> farmRecords = {
    R"("05/03/2001","I","Trigo","1500","500","0","5400")",
    R"("10/03/2001","V","Trigo","0","200","12","2400")",
    R"("11/03/2001","V","Trigo","0","300","10","3000")",
    "\"12/03/2001\",\"I\",\"Ma\xEDz\",\"0.3\",\"0.1\",\"0\",\"0.25\"",
    R"lit("01/04/2001","G","=SUMA(A1:A2)","0","0","0","35.75")lit",
    R"("02/04/2001","G","'comillas","0","0","0","1.5E-5")",
    R"("03/04/2001","O","Alquiler ""nave"", 50%% y ; punto","0","0","0","-2400.75")",
    "\"04/04/2001\",\"G\",\"L\xEDnea 1%cL\xEDnea 2%nfin\",\"0\",\"0\",\"0\",\"123456789012345\"",
    R"("05/04/2001","G","","0","0","0","0")",
    R"("31/12/1899","O","Antiguo","0","0","0","1")",
};

class CliSpreadsheets : public CliFolderTest {
protected:
    // Local time is used, and tm_year counts from 1900. The two-digit year test builds the
    // expected century window from this.
    static int currentYear() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_year + 1900;
    }
    // EXPECT is used because ASSERT cannot return from a function that yields a value. After a
    // failed export the caller still gets whatever was printed.
    std::string exported(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"exportar", "Movimientos.DATA"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = cli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
    // Runs a shell command in the folder and returns what it printed.
    std::string shell(const std::string& command) {
        std::string output;
        // The && keeps the command from running in another folder if cd fails. The command's exit
        // status is not looked at, so callers must judge by the output; a pipe that could not be
        // opened gives an empty string.
        FILE* pipe = ::popen(("cd '" + folder.string() + "' && " + command).c_str(), "r");
        char buffer[4096];
        // An unpacked sheet can be longer than the buffer, so reading goes on until fread returns
        // 0. A null pipe ends the loop before the first read.
        for (std::size_t got = 0; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        if (pipe)
            ::pclose(pipe);
        return output;
    }
};

} // namespace

// Export puts one apostrophe before a text starting with = or with an apostrophe, so =SUMA(A1:A2)
// becomes '=SUMA(A1:A2) and 'comillas becomes ''comillas. Import can then take exactly one away.
// The amount -2400.75 starts with a minus sign but is a number, so it gets none.
TEST_F(CliSpreadsheets, CsvHasTheMarkAndGuardsEveryFormulaAndQuote) {
    // The stored escapes are undone on export: %% gives a percent sign, %c a carriage return and
    // %n a line feed. The Windows-1252 byte ED in the descriptions becomes the UTF-8 pair C3 AD.
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string header = "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n";
    EXPECT_EQ(exported(), "\xEF\xBB\xBF" + header +
                              "05/03/2001,I,Trigo,1500,500,0,5400\r\n"
                              "10/03/2001,V,Trigo,0,200,12,2400\r\n"
                              "11/03/2001,V,Trigo,0,300,10,3000\r\n"
                              "12/03/2001,I,Ma\xC3\xADz,0.3,0.1,0,0.25\r\n"
                              "01/04/2001,G,'=SUMA(A1:A2),0,0,0,35.75\r\n"
                              "02/04/2001,G,''comillas,0,0,0,1.5E-5\r\n"
                              "03/04/2001,O,\"Alquiler \"\"nave\"\", 50% y ; punto\",0,0,0,-2400.75\r\n"
                              "04/04/2001,G,\"L\xC3\xADnea 1\rL\xC3\xADnea 2\nfin\",0,0,0,123456789012345\r\n"
                              "05/04/2001,G,,0,0,0,0\r\n"
                              "31/12/1899,O,Antiguo,0,0,0,1\r\n");
    // With semicolons between cells the decimal sign becomes a comma, also before an exponent: 0.3
    // is written 0,3 and 1.5E-5 is written 1,5E-5.
    const std::string semicolons = exported({"--punto-y-coma"});
    // The literal is split after the mark because F and E are hexadecimal digits, and "\xBFFECHA"
    // would read them as part of the escape.
    EXPECT_TRUE(semicolons.starts_with("\xEF\xBB\xBF"
                                       "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n"));
    EXPECT_NE(semicolons.find("12/03/2001;I;Ma\xC3\xADz;0,3;0,1;0;0,25\r\n"), std::string::npos);
    EXPECT_NE(semicolons.find("02/04/2001;G;''comillas;0;0;0;1,5E-5\r\n"), std::string::npos);
    // The semicolon inside a text now needs quotes, the comma no longer does.
    EXPECT_NE(semicolons.find(";\"Alquiler \"\"nave\"\", 50% y ; punto\";0;0;0;-2400,75\r\n"),
              std::string::npos);
}

TEST_F(CliSpreadsheets, ExportThenImportGivesTheSameMovements) {
    // Every record the windows can leave; a line end in a description they cannot.
    std::vector<std::string> records = farmRecords;
    // Index 7 is the description with line ends, which import refuses as control characters. One
    // record goes and one is added, so the count stays at the 10 that the message reports.
    records.erase(records.begin() + 7);
    // The two empty prices must come back empty, not as 0. The record also carries a negative
    // weight through both separator styles.
    records.emplace_back(R"("06/04/2001","I","Vaciado","-3","5",,)");
    write("Movimientos.DATA", movementFile(records));
    const std::string farm = file("Movimientos.DATA");
    for (const std::vector<std::string>& style : {std::vector<std::string>{}, {"--punto-y-coma"}}) {
        SCOPED_TRACE(style.empty() ? "commas" : "semicolons");
        write("movimientos.csv", exported(style));
        // Without this the import would meet its own rows in the data file and refuse them as
        // already stored. Starting with no file also makes the comparison cover the whole file the
        // import creates.
        fs::remove(folder / "Movimientos.DATA");
        const auto imported = cli({"importar", "movimientos.csv"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, "Importados 10 movimientos en Movimientos.DATA.\n");
        EXPECT_EQ(file("Movimientos.DATA"), farm);
    }
    // The same rows again only when asked for, and then after those there.
    const auto again = cli({"importar", "movimientos.csv"});
    // The data file still holds what the last pass of the loop imported, and movimientos.csv is
    // that pass's semicolon form. Importing it again is therefore a pure repeat.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(file("Movimientos.DATA"), farm);
    const auto asked = cli({"importar", "--aunque-repetidos", "movimientos.csv"});
    ASSERT_EQ(asked.status, 0) << asked.err;
    // The expected file is the same block of records twice over: repeated rows are appended,
    // neither merged nor sorted in.
    std::vector<std::string> twice = records;
    twice.insert(twice.end(), records.begin(), records.end());
    EXPECT_EQ(file("Movimientos.DATA"), movementFile(twice));
}

// What LibreOffice in Spanish saved from the sample farm's export and from workbooks (see the README
// beside them) imports as the CSV it came from does, byte for byte.
TEST_F(CliSpreadsheets, WhatLibreOfficeSavedImportsBackTheSameMovements) {
    const fs::path fixtures = fs::path(ZALVO_CLI_FIXTURES) / "hojas";
    const struct {
        const char* source;
        std::vector<const char*> saved;
    } cases[] = {
        {"exportada.csv", {"libreoffice-desde-csv.csv", "libreoffice-desde-xlsx.csv"}},
        {"decimales.csv", {"libreoffice-decimales.csv"}},
    };
    // Each source CSV is imported first and the data file it produces becomes the reference. Every
    // file saved from it by LibreOffice must then produce the same bytes, starting each time from
    // no data file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        fs::remove(folder / "Movimientos.DATA");
        fs::copy_file(fixtures / c.source, folder / c.source);
        ASSERT_EQ(cli({"importar", c.source}).status, 0);
        const std::string farm = file("Movimientos.DATA");
        for (const char* saved : c.saved) {
            SCOPED_TRACE(saved);
            fs::remove(folder / "Movimientos.DATA");
            fs::copy_file(fixtures / saved, folder / saved);
            const auto imported = cli({"importar", saved});
            ASSERT_EQ(imported.status, 0) << imported.err;
            EXPECT_EQ(file("Movimientos.DATA"), farm);
        }
    }
    // The sample farm's export is what the export writes; its dates came back as dd/mm/yy, and the user
    // hears how they were read.
    EXPECT_EQ(cli({"exportar", "Movimientos.DATA", "--punto-y-coma"}).out, file("decimales.csv"));
    // The check above relied on the loop's last case having left the movements of decimales.csv in
    // place. The next one needs those of exportada.csv, so the file is rebuilt.
    fs::remove(folder / "Movimientos.DATA");
    ASSERT_EQ(cli({"importar", "exportada.csv"}).status, 0);
    EXPECT_EQ(cli({"exportar", "Movimientos.DATA", "--punto-y-coma"}).out, file("exportada.csv"));
    fs::remove(folder / "Movimientos.DATA");
    // The window from 80 years back to 19 ahead spans exactly one hundred years, so each two-digit
    // year has a single reading. In 2030 it would run from 1950 to 2049: 49 would mean 2049 and 50
    // would mean 1950.
    const auto twoDigits = cli({"importar", "libreoffice-desde-csv.csv"});
    EXPECT_EQ(twoDigits.out, "Importados 42 movimientos en Movimientos.DATA.\n42 fechas tenían el año en dos "
                             "cifras; se ha tomado entre " +
                                 std::to_string(currentYear() - 80) + " y " +
                                 std::to_string(currentYear() + 19) + ".\n");
}

// One repeated row is enough to refuse the whole file, because the new rows beside it must not be
// stored halfway. The flag overrides this for all the rows at once.
TEST_F(CliSpreadsheets, RowsAlreadyStoredRefuseTheWholeFileUnlessAskedFor) {
    write("Movimientos.DATA", movementFile({
                                  R"("01/02/2024","V","Trigo","0","10","0.1","1")",
                                  R"("02/02/2024","G","Abono",,,,"30")",
                              }));
    const std::string farm = file("Movimientos.DATA");
    const std::string header = "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n";
    // Equal at the 15 digits the file keeps; a field without value is not a 0; nor is the text another.
    write("entrada.csv", header + "01/02/2024,V,Trigo,0,10,0.1000000000000001,1\r\n"
                                  "02/02/2024,G,Abono,0,0,0,30\r\n"
                                  "02/02/2024,G,Abono,,,,30\r\n"
                                  "02/02/2024,G,abono,,,,30\r\n"
                                  "03/02/2024,G,Abono,,,,30\r\n"
                                  "2/2/2024,G,Abono,,,,30\r\n");
    const auto refused = cli({"importar", "entrada.csv"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "Las líneas 2, 4 y 7 son iguales a movimientos que ya están en Movimientos.DATA (las "
              "siete columnas): parece que el fichero ya se importó. Si son movimientos nuevos (dos "
              "ventas iguales el mismo día pueden serlo), impórtelos con --aunque-repetidos. No se "
              "ha importado nada.\n");
    // The three new rows were not stored either.
    EXPECT_EQ(file("Movimientos.DATA"), farm);
    // The flag is given after the file name here and before it in the round-trip test; both orders
    // must work. All six rows are added, including the three that caused the refusal.
    const auto asked = cli({"importar", "entrada.csv", "--aunque-repetidos"});
    ASSERT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out, "Importados 6 movimientos en Movimientos.DATA.\n");
    // Rows new to the file import as before.
    write("nuevas.csv", header + "04/02/2024,G,Abono,,,,30\r\n");
    EXPECT_EQ(cli({"importar", "nuevas.csv"}).status, 0);
    // The row is already stored by now, so a repeat would answer 1. Status 2 shows that the
    // misspelt option itself was refused before that.
    EXPECT_EQ(cli({"importar", "--repetidos", "nuevas.csv"}).status, 2);
}

// Each case pairs a CSV as a spreadsheet might save it with the one record it must become. The
// separator found in the header decides how numbers are read, and dates are stored padded with a
// four-digit year.
TEST_F(CliSpreadsheets, ImportTakesWhatSpreadsheetsWrite) {
    // Among the cases, 1.234.567,125 is stored as 1234567.125, and a euro sign is accepted in the
    // two price columns after a plain or a no-break space. Rows without content are skipped. The
    // text 'Alquiler keeps its apostrophe, since export would not have guarded that word, whereas
    // '''=x loses one and becomes ''=x.
    struct Case {
        const char* what;
        std::string csv;
        std::string record;
    } cases[] = {
        {"no mark, LF, quotes where not needed",
         "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\n\"1/2/2024\",\"G\",\"Abono\",0,0,0,\"30\"\n",
         R"("01/02/2024","G","Abono","0","0","0","30")"},
        {"mark, semicolons, CR LF, empty numbers without value, a text starting with one quote",
         "\xEF\xBB\xBF"
         "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n01/02/2024;O;'Alquiler;;;;12,5\r\n\r\n",
         R"("01/02/2024","O","'Alquiler",,,,"12.5")"},
        {"every cell quoted, the header too, two-digit years, amounts in euros with thousands",
         "\"FECHA\";\"TIPO\";\"DESC\";\"PESO\";\"VENDIDO\";\"PRECIOUNI\";\"PRECIOTOT\"\n"
         "\"2/3/21\";\"I\";\"Trigo; \"\"blando\"\"\";\"1.234.567,125\";\"-0,5\";\"1.234,56 "
         "€\";\"-1.234,5\xC2\xA0€\"\n",
         R"("02/03/2021","I","Trigo; ""blando""","1234567.125","-0.5","1234.56","-1234.5")"},
        {"CR line ends, an empty column after the last, exponents",
         "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT;\r1/2/"
         "2024;G;Abono;5E-5;1,5E-21;1E15;0,0001;\r;;;;;;;\r",
         R"("01/02/2024","G","Abono","5E-5","1.5E-21","1E15","0.0001")"},
        {"a guard removed once only",
         "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n01/02/2024,G,'''=x,0,0,0,1\r\n",
         R"("01/02/2024","G","''=x","0","0","0","1")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Import appends, so the previous case's record would otherwise stay in front of this one
        // and the one-record comparison would fail.
        fs::remove(folder / "Movimientos.DATA");
        write("entrada.csv", c.csv);
        const auto result = cli({"importar", "entrada.csv"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(file("Movimientos.DATA"), movementFile({c.record}));
    }
}

TEST_F(CliSpreadsheets, AnyFaultRefusesTheWholeFileWithItsLineAndColumn) {
    using namespace std::string_literals;
    // The two headers select two number formats. After commas the decimal sign is a point and
    // thousands are not separated; after semicolons the decimal sign is a comma and points may
    // group thousands.
    const std::string header = "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n";
    const std::string semicolons = "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n";
    const std::string good = "01/02/2024,G,Abono,0,0,0,30\r\n";
    const std::string expectedHeader =
        "; la cabecera debe ser FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT, "
        "en ese orden, como la escribe zalvo-cli exportar Movimientos.DATA. No se "
        "ha importado nada.\n";
    // This ending belongs to files with commas. It also covers 1E999, which is too large for a
    // double, while 1E-400 gets the message about small numbers because storing it would turn a
    // nonzero amount into 0.
    const std::string notANumber =
        " no es un número válido (decimales con '.', sin separador de miles). No se "
        "ha importado nada.\n";
    const std::string controlCharacter =
        " lleva un carácter de control, que no se puede escribir en las ventanas. No se ha importado nada.\n";
    const std::string tooSmall =
        " no es cero, pero es demasiado pequeño para guardarlo (el menor número que se "
        "guarda entero es 2,2E-308). No se ha importado nada.\n";
    std::u16string utf16 = u"\uFEFFFECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n";
    // With semicolons, 1.234 could be 1234 or 1.234, so it is refused rather than guessed. 12.34,5
    // fails because a thousands group needs three digits, and 1,5 € fails because a weight is not
    // an amount of money. The case with a NUL needs the s suffix: a plain literal would end at
    // that byte when turned into a string.
    struct Case {
        std::string csv;
        std::string message;
    } cases[] = {
        {header + good + "01/02/2024,X,Abono,0,0,0,30\r\n",
         "Línea 3, columna 2 (TIPO): el tipo 'X' no es I, V, O ni G. No se ha importado nada.\n"},
        {header + good + "31/02/2024,G,Abono,0,0,0,30\r\n",
         "Línea 3, columna 1 (FECHA): '31/02/2024' no es una fecha válida (se espera día/mes/año, como "
         "05/03/2001). No se ha importado nada.\n"},
        {header + good + "01/02/202,G,Abono,0,0,0,30\r\n",
         "Línea 3, columna 1 (FECHA): '01/02/202' no es una fecha válida (se espera día/mes/año, como "
         "05/03/2001). No se ha importado nada.\n"},
        {header + "\"01/02/2024\",G,\"una\ndos\",0,0,0,1\r\n01/02/2024,G," + std::string(41, 'x') +
             ",0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto 'una\\x0Ados'" + controlCharacter},
        {header + good + "\"01/02/2024\",G,\"\xE2\x82\xAC\n\",0,0,0,1\r\n01/02/2024,G," +
             std::string(41, 'x') + ",0,0,0,30\r\n",
         "Línea 3, columna 3 (DESC): el texto '\xE2\x82\xAC\\x0A'" + controlCharacter},
        {header + "01/02/2024,G," + std::string(41, 'x') + ",0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto tiene 41 caracteres y solo caben 40. No se ha importado "
         "nada.\n"},
        // A terminal title sequence and a NUL: shown escaped, and the message goes on to its end.
        {header + "01/02/2024,G,\"\x1B]0;x\x07\0y\",0,0,0,30\r\n"s,
         "Línea 2, columna 3 (DESC): el texto '\\x1B]0;x\\x07\\x00y'" + controlCharacter},
        {header + "01/02/2024,G,borrar\x7F,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto 'borrar\\x7F'" + controlCharacter},
        // U+0081 stands for a byte that Windows-1252 leaves undefined.
        {header + "01/02/2024,G,a\xC2\x81,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto 'a\\x81'" + controlCharacter},
        {header + "01/02/2024,G,\xE6\x97\xA5,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto lleva caracteres que el archivo de datos no puede guardar (o "
         "no es UTF-8). No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,0,1.5.3\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1.5.3'" + notANumber},
        {header + "01/02/2024,G,Abono,0,0,0,\"1,5\"\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1,5'" + notANumber},
        {header + "01/02/2024,G,Abono,0,0,0,30 €\r\n", "Línea 2, columna 7 (PRECIOTOT): '30 €'" + notANumber},
        {header + "01/02/2024,G,Abono,0,0,0,1E999\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1E999'" + notANumber},
        {header + "01/02/2024,G,Abono,0,0,0,1E-400\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1E-400'" + tooSmall},
        {semicolons + "01/02/2024;G;Abono;0;0;0;0," + std::string(330, '0') + "1\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '0," + std::string(330, '0') + "1'" + tooSmall},
        {semicolons + "01/02/2024;G;Abono;0;0;0;1.234\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1.234' puede ser un número con punto de miles o con punto "
         "decimal; "
         "escríbalo sin punto de miles o con coma decimal. No se ha importado nada.\n"},
        {semicolons + "01/02/2024;G;Abono;0;0;0;12.34,5\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '12.34,5' no es un número válido (decimales con ',', miles con "
         "'.'). "
         "No se ha importado nada.\n"},
        {semicolons + "01/02/2024;G;Abono;1,5 €;0;0;1\r\n",
         "Línea 2, columna 4 (PESO): '1,5 €' no es un número válido (decimales con ',', miles con '.'). "
         "No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,30\r\n",
         "Línea 2: tiene 6 columnas y deben ser 7. No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,30,1,x\r\n",
         "Línea 2: tiene 8 columnas y deben ser 7. No se ha importado nada.\n"},
        {header + "01/02/2024,G,\"Abono,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): las comillas de la celda no se cierran. No se ha importado nada.\n"},
        {"Fecha,Tipo\r\n" + good, "Línea 1, columna 1 (FECHA): falta la columna FECHA" + expectedHeader},
        {"FECHA,TIPO,DESC,VENDIDO,PESO,PRECIOUNI,PRECIOTOT\r\n" + good,
         "Línea 1, columna 4 (PESO): la cabecera tiene 'VENDIDO' donde va PESO" + expectedHeader},
        {"FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOTOT\r\n" + good,
         "Línea 1, columna 6 (PRECIOUNI): falta la columna PRECIOUNI" + expectedHeader},
        {"FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT,,NOTAS\r\n" + good,
         "Línea 1, columna 9: sobra la columna 'NOTAS'" + expectedHeader},
        {std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2),
         "El archivo entrada.csv está en UTF-16; guárdelo como CSV con el juego de caracteres UTF-8. No se "
         "ha "
         "importado nada.\n"},
        {"", "El archivo entrada.csv está vacío. No se ha importado nada.\n"},
        {"\xEF\xBB\xBF\r\n", "El archivo entrada.csv está vacío. No se ha importado nada.\n"},
    };
    // The folder starts with existing movements, so every refusal can be checked for having left
    // them untouched.
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string farm = file("Movimientos.DATA");
    for (const Case& c : cases) {
        // One case holds 330 zeros, so the trace shows at most 300 bytes of the file.
        SCOPED_TRACE(c.csv.substr(0, 300));
        write("entrada.csv", c.csv);
        const auto result = cli({"importar", "entrada.csv"});
        EXPECT_EQ(result.status, 1);
        // The whole error text is compared, so a second message after the first fault would fail
        // too.
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(file("Movimientos.DATA"), farm);
    }
    EXPECT_FALSE(fs::exists(folder / "copias")); // nothing was saved, so nothing was replaced
    const auto missing = cli({"importar", "no-existe.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("No se puede abrir el archivo no-existe.csv.")) << missing.err;
}

// Record n of farmRecords, counting from 0, sits in row n + 2 because the header takes row 1. The
// word Maíz, record 3, is therefore in C5, and the empty description, record 8, would be in C10.
TEST_F(CliSpreadsheets, WorkbookCellsAreTyped) {
    write("Movimientos.DATA", movementFile(farmRecords));
    const auto result = cli({"exportar", "Movimientos.DATA", "--xlsx", "libro.xlsx"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string sheet = shell("unzip -p libro.xlsx xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.empty()) << "unzip could not read the workbook";
    // The quote after the reference keeps A1 from matching A11, and the lazy match ends at the
    // first closing tag, so the neighbouring cell is left out. A missing cell gives a marker text
    // that the checks can compare.
    const auto cell = [&sheet](const std::string& reference) {
        const std::regex pattern("<c r=\"" + reference + "\"[^>]*(/>|>.*?</c>)");
        std::smatch match;
        return std::regex_search(sheet, match, pattern) ? match.str() : std::string("(no cell)");
    };
    const std::string styles = shell("unzip -p libro.xlsx xl/styles.xml");
    // Header: bold texts.
    EXPECT_EQ(cell("A1"), "<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>FECHA</t></is></c>");
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    // A date is a number of days in the dd/mm/yyyy format; numbers are numbers; texts are texts.
    EXPECT_EQ(cell("A2"), "<c r=\"A2\" s=\"2\"><v>36955</v></c>");
    // The 36955 above is 05/03/2001: 01/01/2001 is day 36892, and 31 + 28 + 4 = 63 days follow.
    // Without this format a spreadsheet would show the bare number.
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    // Numbers stay numbers, amounts and quantities grouped in thousands with two and three decimals at
    // least and every decimal the file keeps.
    const auto formatOf = [&](const std::string& reference) {
        std::smatch match;
        // A cell's s attribute is not a format number but a position, counted from 0, in the
        // cellXfs list. The entry there gives the numFmtId, and a numFmt element with that id
        // gives the format code.
        const std::string found = cell(reference);
        if (!std::regex_search(found, match, std::regex(" s=\"([0-9]+)\"")))
            return std::string("(general)");
        // The text is cut here because cellStyleXfs, which comes earlier in a style sheet, holds
        // xf elements too, and counting those would shift every position.
        const std::string xfs = styles.substr(styles.find("<cellXfs"));
        std::vector<std::string> ids;
        const std::regex xf("<xf numFmtId=\"([0-9]+)\"");
        for (auto it = std::sregex_iterator(xfs.begin(), xfs.end(), xf); it != std::sregex_iterator(); ++it)
            ids.push_back((*it)[1]);
        // at() throws when the cell points past the end of the list, so a broken style index fails
        // the test instead of reading stray memory.
        const std::string id = ids.at(std::stoul(match[1]));
        std::smatch code;
        std::regex_search(styles, code,
                          std::regex("<numFmt numFmtId=\"" + id + "\" formatCode=\"([^\"]*)\""));
        // A failed search leaves no groups. The id then has no numFmt element of its own, which is
        // how the formats built into spreadsheets appear.
        return code.size() > 1 ? code[1].str() : "(built-in " + id + ")";
    };
    // Columns D and E hold quantities and show at least three decimals; F and G hold amounts and
    // show at least two.
    EXPECT_EQ(formatOf("D2"), "#,##0.000#########");
    EXPECT_EQ(formatOf("E5"), "#,##0.000#########");
    EXPECT_EQ(formatOf("F3"), "#,##0.00##########");
    EXPECT_EQ(formatOf("G7"), "#,##0.00##########");
    EXPECT_EQ(formatOf("A2"), "dd/mm/yyyy");
    EXPECT_TRUE(cell("D2").ends_with("><v>1500</v></c>")) << cell("D2");
    // The exponent is written with two digits here, although the data file has 1.5E-5; the value
    // is the same.
    EXPECT_TRUE(cell("G7").ends_with("><v>1.5E-05</v></c>")) << cell("G7");
    EXPECT_EQ(cell("C5"), "<c r=\"C5\" t=\"inlineStr\"><is><t>Ma\xC3\xADz</t></is></c>");
    // A formula stays a text, without a guard; no cell has a formula.
    EXPECT_EQ(cell("C6"), "<c r=\"C6\" t=\"inlineStr\"><is><t>=SUMA(A1:A2)</t></is></c>");
    EXPECT_EQ(sheet.find("<f>"), std::string::npos);
    // An empty text is no cell; a year spreadsheets cannot count is its text.
    EXPECT_EQ(cell("C10"), "(no cell)");
    EXPECT_EQ(cell("A11"), "<c r=\"A11\" t=\"inlineStr\"><is><t>31/12/1899</t></is></c>");
    // The description column fits its longest text.
    EXPECT_NE(sheet.find("<col min=\"3\" max=\"3\" width=\""), std::string::npos);
}

// The sheet's name must not be taken over from the file's name as it stands, since a data file may
// be called almost anything.
TEST_F(CliSpreadsheets, WorkbookSheetIsNamedAfterItsTable) {
    write("Movimientos.DATA", movementFile(farmRecords));
    fs::create_directory(folder / "copias");
    // A copy's name is longer than a sheet name may be, holds characters one may not, and is not UTF-8.
    const std::string copy = "copias/Movimientos-2024-01-01 [12:00:00] *\xFF*-1.DATA";
    fs::copy_file(folder / "Movimientos.DATA", folder / copy);
    fs::copy_file(fs::path(ZALVO_CLI_FIXTURES) / "Productos.DATA", folder / "Productos.DATA");
    // The only field, NOTA, belongs to neither movements nor products, and this table's sheet gets
    // the general name Tabla.
    write("Notas.DATA",
          "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
          "\"NOTA=String,10,\"\"NOTA\"\",\"\"\"\",10\"\r\n\"@@TABLEDEF END@@\"\r\n\"NOTA\",\r\n\"hola\"\r\n");
    const struct {
        std::string file;
        std::string sheet;
    } cases[] = {{copy, "Movimientos"}, {"Productos.DATA", "Productos"}, {"Notas.DATA", "Tabla"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Removing the last workbook makes sure that the name read below comes from this export.
        fs::remove(folder / "libro.xlsx");
        const auto result = cli({"exportar", c.file, "--xlsx", "libro.xlsx"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // The closing quote is part of the search, so a longer name that merely starts with the
        // expected one does not pass.
        EXPECT_NE(shell("unzip -p libro.xlsx xl/workbook.xml").find("<sheet name=\"" + c.sheet + "\""),
                  std::string::npos);
    }
}

// A name a sheet cannot take ends the export with our message, before anything is written to a sheet
// that does not exist.
TEST(Workbook, RefusesASheetNameNoSpreadsheetTakes) {
    TMemTable products("TablaProductos");
    products.addFields(RecordLayouts::product());
    products.Open();
    // Spreadsheets forbid square brackets and slashes in a sheet name and allow 31 characters at
    // most, so 32 is the shortest name that is too long.
    for (const std::string& name : {std::string("a[b]"), std::string("uno/dos"), std::string(32, 'x')}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(xlsxWorkbookOf(products, name), ZalvoError);
    }
    // The same table under a valid name gives a workbook, which shows that the name alone caused
    // the errors above.
    EXPECT_FALSE(xlsxWorkbookOf(products, "Productos").empty());
}

// The target of --xlsx is chosen by the user and may name the very table being exported. That must
// end in a refusal with the movements intact.
TEST_F(CliSpreadsheets, WorkbookNeverReplacesADataFile) {
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string farm = file("Movimientos.DATA");
    const auto result = cli({"exportar", "Movimientos.DATA", "--xlsx", "Movimientos.DATA"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(file("Movimientos.DATA"), farm);
    // --punto-y-coma only concerns CSV, so together with --xlsx the command contradicts itself and
    // is answered as a usage error.
    const auto usage = cli({"exportar", "Movimientos.DATA", "--xlsx", "libro.xlsx", "--punto-y-coma"});
    EXPECT_EQ(usage.status, 2);
}

// Rows for each intake come first, in file order and without a unit, followed by one TOTAL row for
// each product. Wheat adds up as 1500 + 250.5 = 1750.5 taken in and 500 + 0.25 = 500.25 sold,
// which leaves 1250.25.
TEST_F(CliSpreadsheets, StockOfEachIntakeAndProductAgainstAHandMadeFarm) {
    for (const char* name : {"Movimientos.DATA", "Productos.DATA"})
        fs::copy_file(fs::path(ZALVO_CLI_FIXTURES) / ".." / "stock" / name, folder / name);
    const auto csv = cli({"existencias", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "\xEF\xBB\xBF"
                       "FECHA,PRODUCTO,ENTRADA,VENDIDO,QUEDA,UNIDAD\r\n"
                       "05/03/2001,Trigo,1500,500,1000,\r\n"
                       "12/03/2001,Huevos,24,24,0,\r\n"
                       "13/03/2001,Trigo,250.5,0.25,250.25,\r\n"
                       // sold beyond the intake in the editing window: what is left is negative
                       "15/03/2001,Ma\xC3\xADz,10,12,-2,\r\n"
                       // product names are exact: "trigo" is not "Trigo"
                       "16/03/2001,trigo,7,0,7,\r\n"
                       // no VENDIDO: the sale window cannot sell from it
                       "17/03/2001,Paja,3,0,0,\r\n"
                       "TOTAL,Trigo,1750.5,500.25,1250.25,Kil\xC3\xB3gramos\r\n"
                       "TOTAL,Huevos,24,24,0,Unidades\r\n"
                       // "k" is not "K": units, as the intake window says
                       // the oversold intake allows no sale, and takes nothing from other intakes
                       "TOTAL,Ma\xC3\xADz,10,12,0,Unidades\r\n"
                       "TOTAL,trigo,7,0,7,\r\n"
                       "TOTAL,Paja,3,0,0,\r\n");
    // The filter applies to the intake rows and to the totals alike.
    const auto one = cli({"existencias", "--producto", "Huevos", "--csv"});
    EXPECT_EQ(one.out, "\xEF\xBB\xBF"
                       "FECHA,PRODUCTO,ENTRADA,VENDIDO,QUEDA,UNIDAD\r\n"
                       "12/03/2001,Huevos,24,24,0,\r\n"
                       "TOTAL,Huevos,24,24,0,Unidades\r\n");
    const auto text = cli({"existencias", "--producto", "Trigo"});
    EXPECT_EQ(text.status, 0);
    // The match stops at 1250, so this check leaves open how the text form writes the decimals.
    EXPECT_NE(text.out.find("Queda por producto:\nTrigo  1250"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Kil\xC3\xB3gramos\n"), std::string::npos) << text.out;
    const auto maize = cli({"existencias", "--producto", "Ma\xC3\xADz"});
    // The intake shows the real difference, 10 - 12 = -2, with a note that it counts as 0. The
    // product's total below is accordingly 0.
    EXPECT_NE(maize.out.find("12     -2  (vendido de m\xC3\xA1s: cuenta 0)\n"), std::string::npos)
        << maize.out;
    EXPECT_NE(maize.out.find("Queda por producto:\nMa\xC3\xADz  0  Unidades\n"), std::string::npos)
        << maize.out;
}

// The listing and the sale must agree on what is left: 10 - 3.7 = 6.3, so 6.3001 is refused and
// 6.3 is accepted. The refused sale comes first and must change nothing, or the second would no
// longer fit. Afterwards 3.7 + 6.3 = 10 is sold and 0 is left.
TEST_F(CliSpreadsheets, StockFiguresAreWhatTheSaleAllows) {
    write("Movimientos.DATA", movementFile({R"("01/01/2024","I","Patatas","10","3.7","0","0")"}));
    const auto stock = cli({"existencias", "--csv"});
    ASSERT_NE(stock.out.find("01/01/2024,Patatas,10,3.7,6.3,"), std::string::npos) << stock.out;
    EXPECT_EQ(cli({"venta", "02/01/2024", "1", "6.3001", "1"}).status, 1);
    EXPECT_EQ(cli({"venta", "02/01/2024", "1", "6.3", "1"}).status, 0);
    EXPECT_NE(cli({"existencias", "--csv"}).out.find("01/01/2024,Patatas,10,10,0,"), std::string::npos);
}

// A description or an argument can hold terminal sequences (a title change, a screen clear); what the
// program prints shows them escaped, so the terminal only ever gets text.
TEST_F(CliSpreadsheets, TerminalNeverGetsRawControlCharacters) {
    // The description carries an escape sequence, a bell and the byte 81, each of which must reach
    // the output as visible text such as \x1B.
    write("Movimientos.DATA",
          movementFile({"\"01/01/2024\",\"I\",\"Tri\x1B]0;x\x07go\x81\",\"10\",\"4\",\"0\",\"8\""}));
    const auto stock = cli({"existencias"});
    ASSERT_EQ(stock.status, 0) << stock.err;
    // 0x81, undefined in Windows-1252, reaches UTF-8 as the C1 control U+0081.
    EXPECT_NE(stock.out.find("Tri\\x1B]0;x\\x07go\\x81"), std::string::npos) << stock.out;
    // A field name is listed as the file has it, escaped.
    write("Raro.DATA",
          "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
          "\"A\x1B[2JB=String,10,\"\"A\"\",\"\"\"\",10\"\r\n\"@@TABLEDEF END@@\"\r\n\"A\x1B[2JB\",\r\n");
    const auto listed = cli({"verificar", "Raro.DATA"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("A\\x1B[2JB"), std::string::npos) << listed.out;
    // The byte 9B is not valid UTF-8 on its own, and an argument can still contain it. It must be
    // escaped as well.
    const auto unknown = cli({"orden\x1B[2J\x9B"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with("zalvo-cli: orden desconocida: orden\\x1B[2J\\x9B\n")) << unknown.err;
    for (const ProgramResult& result : {stock, listed, unknown}) {
        const std::string printed = result.out + result.err;
        // Output and errors are searched together, since both can end up on the terminal. Here
        // either byte alone is a failure.
        EXPECT_EQ(printed.find_first_of("\x1B\x07"), std::string::npos);
        // This looks for the two bytes as a pair, the UTF-8 form of U+0081. Each can occur
        // separately in ordinary accented text, so find_first_of would raise false alarms.
        EXPECT_EQ(printed.find("\xC2\x81"), std::string::npos);
    }
}
