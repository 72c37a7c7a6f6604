/*
 * Runs the command-line program as a separate process and checks what its user gets from the
 * informe order: exit status, messages and the PDF. Each run has a fresh folder with its own data
 * files, and its output comes back through a pipe. PDF content is judged by handing the file to
 * pdftotext, so that tool must be installed as well as the program at ZALVO_CLI_PATH.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/DataFileHeaders.h"
#include "tests/common/PdfCheck.h"

#include "tests/reports/ReportTestSupport.h"

namespace {

// Runs a shell command line, returns its exit status and its standard output (and error, when asked).
int runCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    // A read of 0 bytes ends the loop. Appending by count keeps a short last block from adding
    // leftover buffer bytes.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    // pclose waits for the command and returns a wait status, from which the exit code must be
    // unpacked. A command ended by a signal gives -1, like a pipe that did not open.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The arguments reach the shell unquoted, which is what splits "gastos 01/01/2024 31/12/2024" into
// three words.
std::string informe(const TempFolder& folder, const std::string& arguments, int& status) {
    std::string output;
    status =
        runCommand("QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 " + std::string(ZALVO_CLI_PATH) +
                       " -C " + folder.path().string() + " informe " + arguments + " 2>&1",
                   output);
    return output;
}

// The exit status of pdftotext is dropped: if it cannot run, the text is empty and the callers'
// searches fail.
std::string pdfText(const std::string& file) {
    EXPECT_EQ(pdfStructureProblems(file), "");
    std::string text;
    runCommand("pdftotext -layout " + file + " -", text);
    return text;
}

} // namespace

TEST(ZalvoCliInforme, WritesPdfsWhoseTextHoldsTitlesHeadingsRowsAndSums) {
    struct Case {
        const char* arguments;
        const char* counts;
        std::vector<const char*> texts;
        // Whether movtemp.DATA must still exist once the program has ended; only the expenses
        // report removes it.
        bool extractKept;
    } const cases[] = {
        {"movimientos 2024",
         "Filas: 12\nPáginas: 1\n",
         {"Informe Movimientos", "Precio Tot.", "Subvención", "212.623456789012"},
         true},
        {"ingresos 01/01/2024 31/12/2024",
         "Filas: 5\nPáginas: 1\n",
         {"Informe Ingresos", "Vendidas", "0.123456789012346", "12.6234567890123"},
         true},
        {"gastos 01/01/2024 31/12/2024",
         "Filas: 2\nPáginas: 1\n",
         {"Informe Gastos", "Cantidad", "Semillas", "165.75"},
         false},
        {"productos 2024",
         "Filas: 5\nPáginas: 1\n",
         {"Informe Productos", "Producto", "Kilógramos", "5.5"},
         true},
    };
    // The expected sums follow from the fixture: expenses give 120.5 + 45.25 = 165.75, and the
    // income quantities 3.5 + 7 + 0.123456789012346 + 2 print with fifteen digits as
    // 12.6234567890123.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempFolder folder;
        copyFixtureData(folder, {"Movimientos.DATA", "Productos.DATA"});
        int status = 0;
        const std::string output = informe(folder, std::string(c.arguments) + " --pdf informe.pdf", status);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find(c.counts), std::string::npos) << output;
        const std::string text = pdfText(folder.file("informe.pdf"));
        for (const char* expected : c.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
        EXPECT_EQ(std::filesystem::exists(folder.file("movtemp.DATA")), c.extractKept);
    }
}

TEST(ZalvoCliInforme, ABadParameterFailsLikeTheDialogAndWritesNoPdf) {
    TempFolder folder;
    copyFixtureData(folder, {"Movimientos.DATA"});
    int status = 0;
    const std::string output = informe(folder, "movimientos 20x4 --pdf informe.pdf", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("'20x4' no es un valor entero válido"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("informe.pdf")));
}

// A sum in exponent form prints on one line in the PDF, as the preview shows it: one word box of
// pdftotext, on the summary's line, clear of the frame line under it.
TEST(ZalvoCliInforme, ExponentFormSumPrintsOnOneLine) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(folder.file("Movimientos.DATA"), std::ios::binary)
        << data_file_headers::movements
        << "\"02/03/2024\",\"I\",\"Trigo\",\"124456790246911000\",\"0\",\"0\",\"0\",\r\n";
    int status = 0;
    const std::string output = informe(folder, "movimientos 2024 --pdf informe.pdf", status);
    ASSERT_EQ(status, 0) << output;
    std::string boxes;
    EXPECT_EQ(pdfStructureProblems(folder.file("informe.pdf")), "");
    runCommand("pdftotext -bbox " + folder.file("informe.pdf") + " -", boxes);
    std::istringstream lines(boxes);
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        // With -bbox each word stands between > and <. A sum broken after "1." would leave the
        // remaining digits as a word of their own.
        EXPECT_EQ(line.find(">24456790246911E17<"), std::string::npos) << "wrapped: " << line;
        if (line.find(">1.24456790246911E17<") != std::string::npos)
            ++found;
    }
    // Once in the detail row, once as the sum.
    EXPECT_EQ(found, 2) << boxes;
}

TEST(ZalvoCliInforme, CountsThatCannotBeWrittenFail) {
    TempFolder folder;
    copyFixtureData(folder, {"Movimientos.DATA", "Productos.DATA"});
    std::string output;
    // The order of the redirections matters: errors are first pointed at the pipe, then standard
    // output alone goes to /dev/full, where writes fail. Swapped, the error message would be lost
    // too.
    const int status =
        runCommand("QT_QPA_PLATFORM=offscreen " + std::string(ZALVO_CLI_PATH) + " -C " +
                       folder.path().string() + " informe movimientos 2024 --pdf informe.pdf 2>&1 >/dev/full",
                   output);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("Error de escritura: no se pudo escribir la salida de la orden.\n"),
              std::string::npos)
        << output;
}
