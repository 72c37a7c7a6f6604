#include <cstdio>
#include <filesystem>
#include <regex>

#include "CliFolderTest.h"

namespace fs = std::filesystem;

namespace {

// A small farm as the windows leave it, with texts a spreadsheet would trip on.
const std::vector<std::string> farmRecords = {
    "\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\"",
    "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"",
    "\"11/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\"",
    "\"12/03/2001\",\"I\",\"Ma\xEDz\",\"0.3\",\"0.1\",\"0\",\"0.25\"",
    "\"01/04/2001\",\"G\",\"=SUMA(A1:A2)\",\"0\",\"0\",\"0\",\"35.75\"",
    "\"02/04/2001\",\"G\",\"'comillas\",\"0\",\"0\",\"0\",\"1.5E-5\"",
    "\"03/04/2001\",\"O\",\"Alquiler \"\"nave\"\", 50%% y ; punto\",\"0\",\"0\",\"0\",\"-2400.75\"",
    "\"04/04/2001\",\"G\",\"L\xEDnea 1%cL\xEDnea 2%nfin\",\"0\",\"0\",\"0\",\"123456789012345\"",
    "\"05/04/2001\",\"G\",\"\",\"0\",\"0\",\"0\",\"0\"",
    "\"31/12/1899\",\"O\",\"Antiguo\",\"0\",\"0\",\"0\",\"1\"",
};

class CliSpreadsheets : public CliFolderTest {
protected:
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
        FILE* pipe = ::popen(("cd '" + folder.string() + "' && " + command).c_str(), "r");
        char buffer[4096];
        for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        if (pipe)
            ::pclose(pipe);
        return output;
    }
};

} // namespace

TEST_F(CliSpreadsheets, CsvHasTheMarkAndGuardsEveryFormulaAndQuote) {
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
    const std::string semicolons = exported({"--punto-y-coma"});
    EXPECT_TRUE(semicolons.starts_with("\xEF\xBB\xBF"
                                       "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n"));
    EXPECT_NE(semicolons.find("12/03/2001;I;Ma\xC3\xADz;0,3;0,1;0;0,25\r\n"), std::string::npos);
    EXPECT_NE(semicolons.find("02/04/2001;G;''comillas;0;0;0;1,5E-5\r\n"), std::string::npos);
    // The semicolon inside a text now needs quotes, the comma no longer does.
    EXPECT_NE(semicolons.find(";\"Alquiler \"\"nave\"\", 50% y ; punto\";0;0;0;-2400,75\r\n"),
              std::string::npos);
}

TEST_F(CliSpreadsheets, ExportThenImportGivesTheSameMovements) {
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string farm = file("Movimientos.DATA");
    for (const std::vector<std::string>& style : {std::vector<std::string>{}, {"--punto-y-coma"}}) {
        SCOPED_TRACE(style.empty() ? "commas" : "semicolons");
        write("movimientos.csv", exported(style));
        fs::remove(folder / "Movimientos.DATA");
        const auto imported = cli({"importar", "movimientos.csv"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, "Importados 10 movimientos en Movimientos.DATA.\n");
        EXPECT_EQ(file("Movimientos.DATA"), farm);
    }
    // Into a file that has movements already: appended after them.
    const auto again = cli({"importar", "movimientos.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    std::vector<std::string> twice = farmRecords;
    twice.insert(twice.end(), farmRecords.begin(), farmRecords.end());
    EXPECT_EQ(file("Movimientos.DATA"), movementFile(twice));
}

TEST_F(CliSpreadsheets, ImportTakesWhatSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string csv;
        std::string record;
    } cases[] = {
        {"no mark, LF, quotes where not needed",
         "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\n\"1/2/2024\",\"G\",\"Abono\",0,0,0,\"30\"\n",
         "\"01/02/2024\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"30\""},
        {"mark, semicolons, CR LF, empty numbers, a text starting with one quote",
         "\xEF\xBB\xBF"
         "FECHA;TIPO;DESC;PESO;VENDIDO;PRECIOUNI;PRECIOTOT\r\n01/02/2024;O;'Alquiler;;;;12,5\r\n\r\n",
         "\"01/02/2024\",\"O\",\"'Alquiler\",\"0\",\"0\",\"0\",\"12.5\""},
        {"a guard removed once only",
         "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n01/02/2024,G,'''=x,0,0,0,1\r\n",
         "\"01/02/2024\",\"G\",\"''=x\",\"0\",\"0\",\"0\",\"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "Movimientos.DATA");
        write("entrada.csv", c.csv);
        const auto result = cli({"importar", "entrada.csv"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(file("Movimientos.DATA"), movementFile({c.record}));
    }
}

TEST_F(CliSpreadsheets, AnyFaultRefusesTheWholeFileWithItsLineAndColumn) {
    const std::string header = "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n";
    const std::string good = "01/02/2024,G,Abono,0,0,0,30\r\n";
    struct Case {
        std::string csv;
        std::string message;
    } cases[] = {
        {header + good + "01/02/2024,X,Abono,0,0,0,30\r\n",
         "Línea 3, columna 2 (TIPO): el tipo 'X' no es I, V, O ni G. No se ha importado nada.\n"},
        {header + good + "31/02/2024,G,Abono,0,0,0,30\r\n",
         "Línea 3, columna 1 (FECHA): '31/02/2024' no es una fecha válida (se espera día/mes/año, como "
         "05/03/2001). No se ha importado nada.\n"},
        {header + "\"01/02/2024\",G,\"una\ndos\",0,0,0,1\r\n01/02/2024,G," + std::string(41, 'x') +
             ",0,0,0,30\r\n",
         "Línea 4, columna 3 (DESC): el texto tiene 41 caracteres y solo caben 40. No se ha importado "
         "nada.\n"},
        {header + "01/02/2024,G,\xE6\x97\xA5,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): el texto lleva caracteres que el archivo de datos no puede guardar (o "
         "no es "
         "UTF-8). No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,0,1.5.3\r\n", "Línea 2, columna 7 (PRECIOTOT): '1.5.3' no es un "
                                                        "número válido (decimales con '.', sin separador de "
                                                        "miles). No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,0,\"1,5\"\r\n",
         "Línea 2, columna 7 (PRECIOTOT): '1,5' no es un número válido (decimales con '.', sin separador de "
         "miles). No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,0,1E999\r\n", "Línea 2, columna 7 (PRECIOTOT): '1E999' no es un "
                                                        "número válido (decimales con '.', sin separador de "
                                                        "miles). No se ha importado nada.\n"},
        {header + "01/02/2024,G,Abono,0,0,30\r\n",
         "Línea 2: tiene 6 columnas y deben ser 7. No se ha importado nada.\n"},
        {header + "01/02/2024,G,\"Abono,0,0,0,30\r\n",
         "Línea 2, columna 3 (DESC): las comillas de la celda no se cierran. No se ha importado nada.\n"},
        {"Fecha,Tipo\r\n" + good,
         "Línea 1: la primera fila debe ser la cabecera FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT (o "
         "con "
         "';'), como la escribe zalvo-cli exportar Movimientos.DATA. No se ha importado nada.\n"},
        {"", "El archivo entrada.csv está vacío. No se ha importado nada.\n"},
        {"\xEF\xBB\xBF\r\n", "El archivo entrada.csv está vacío. No se ha importado nada.\n"},
    };
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string farm = file("Movimientos.DATA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        write("entrada.csv", c.csv);
        const auto result = cli({"importar", "entrada.csv"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(file("Movimientos.DATA"), farm);
    }
    EXPECT_FALSE(fs::exists(folder / "copias")); // nothing was saved, so nothing was replaced
    const auto missing = cli({"importar", "no-existe.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("No se puede abrir el archivo no-existe.csv.")) << missing.err;
}

TEST_F(CliSpreadsheets, WorkbookCellsAreTyped) {
    write("Movimientos.DATA", movementFile(farmRecords));
    const auto result = cli({"exportar", "Movimientos.DATA", "--xlsx", "libro.xlsx"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string sheet = shell("unzip -p libro.xlsx xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.empty()) << "unzip could not read the workbook";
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
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    EXPECT_EQ(cell("D2"), "<c r=\"D2\"><v>1500</v></c>");
    EXPECT_EQ(cell("G7"), "<c r=\"G7\"><v>1.5E-05</v></c>");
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

TEST_F(CliSpreadsheets, WorkbookNeverReplacesADataFile) {
    write("Movimientos.DATA", movementFile(farmRecords));
    const std::string farm = file("Movimientos.DATA");
    const auto result = cli({"exportar", "Movimientos.DATA", "--xlsx", "Movimientos.DATA"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(file("Movimientos.DATA"), farm);
    const auto usage = cli({"exportar", "Movimientos.DATA", "--xlsx", "libro.xlsx", "--punto-y-coma"});
    EXPECT_EQ(usage.status, 2);
}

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
    const auto one = cli({"existencias", "--producto", "Huevos", "--csv"});
    EXPECT_EQ(one.out, "\xEF\xBB\xBF"
                       "FECHA,PRODUCTO,ENTRADA,VENDIDO,QUEDA,UNIDAD\r\n"
                       "12/03/2001,Huevos,24,24,0,\r\n"
                       "TOTAL,Huevos,24,24,0,Unidades\r\n");
    const auto text = cli({"existencias", "--producto", "Trigo"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Queda por producto:\nTrigo  1250"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Kil\xC3\xB3gramos\n"), std::string::npos) << text.out;
    const auto maize = cli({"existencias", "--producto", "Ma\xC3\xADz"});
    EXPECT_NE(maize.out.find("12     -2  (vendido de m\xC3\xA1s: cuenta 0)\n"), std::string::npos)
        << maize.out;
    EXPECT_NE(maize.out.find("Queda por producto:\nMa\xC3\xADz  0  Unidades\n"), std::string::npos)
        << maize.out;
}

TEST_F(CliSpreadsheets, StockFiguresAreWhatTheSaleAllows) {
    write("Movimientos.DATA", movementFile({"\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"3.7\",\"0\",\"0\""}));
    const auto stock = cli({"existencias", "--csv"});
    ASSERT_NE(stock.out.find("01/01/2024,Patatas,10,3.7,6.3,"), std::string::npos) << stock.out;
    EXPECT_EQ(cli({"venta", "02/01/2024", "1", "6.3001", "1"}).status, 1);
    EXPECT_EQ(cli({"venta", "02/01/2024", "1", "6.3", "1"}).status, 0);
    EXPECT_NE(cli({"existencias", "--csv"}).out.find("01/01/2024,Patatas,10,10,0,"), std::string::npos);
}
