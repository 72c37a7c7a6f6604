/*
 * Makes the same entries twice, two products, an intake, two sales, an other income and an
 * expense: first by driving the program's windows, then by running zalvo-cli once per entry in a
 * separate temporary folder. The data files of the two halves are then compared byte for byte, so
 * the entries must come in the same order in both. A last comparison with literal records keeps
 * the test from passing when both halves write the same wrong bytes.
 */
#include "tests/entries/EntryWindowTesting.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace entry_testing;

// zalvo-cli run in `workDir`; its failure is reported with what it wrote.
void runCli(const QString& workDir, const QStringList& args) {
    QProcess cli;
    cli.setWorkingDirectory(workDir);
    cli.start(QStringLiteral(ZALVO_CLI_PATH), args);
    // False when the program never started as well as when it is still running after 30 seconds.
    // The ASSERT leaves only this helper, so the caller's loop goes on to the next entry.
    ASSERT_TRUE(cli.waitForFinished(30000)) << args.join(u' ').toStdString();
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0) << args.join(u' ').toStdString() << ": "
                                 << cli.readAllStandardError().toStdString();
}

std::string fileIn(const QString& folder, const char* name) {
    QFile file(folder + u'/' + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no file)");
}

TEST_F(ProgramRun, TheWindowsAndZalvoCliWriteTheSameFiles) {
    // Through the windows, opened by the main window's commands.
    command("OpcionIngresoProductos");
    QWidget& intakeWindow = window("IngresoProductos");
    click(intakeWindow, "BotonNuevoProducto");
    insertProduct(intakeWindow, QStringLiteral("Trigo"), QStringLiteral("K"));
    insertProduct(intakeWindow, QStringLiteral("avena"), QStringLiteral("U"));
    click(intakeWindow, "BotonAplicarProducto");
    ASSERT_EQ(column(intakeWindow, "Producto"),
              (QStringList{QStringLiteral("avena"), QStringLiteral("Trigo")}));
    // Rows count from 0 in the sorted list, so 1 is Trigo although it was entered first.
    clickRow(intakeWindow, "Producto", 1);
    typeDate(intakeWindow, "05032001");
    typeNumber(intakeWindow, "Unidades", "1500");
    click(intakeWindow, "BotonAceptar");

    QWidget& saleWindow = window("VentaProducto");
    // Only the first element spells out std::tuple: it fixes the type that the braces of the
    // second are converted to.
    for (const auto& [date, quantity, price] :
         {std::tuple{"10032001", "200", "12"}, {"11032001", "300", "10"}}) {
        command("OpcionVentaProductos"); // the intake, first in the file, is selected
        typeDate(saleWindow, date);
        typeNumber(saleWindow, "Unidades", quantity);
        typeNumber(saleWindow, "Precio", price);
        click(saleWindow, "BotonAceptar");
    }

    command("OpcionOtrosIngresos");
    QWidget& incomeWindow = window("OIngresos");
    typeDate(incomeWindow, "02042001");
    typeText(incomeWindow, "Descripcion", QStringLiteral("Subvención"));
    typeNumber(incomeWindow, "Precio", "120,5");
    click(incomeWindow, "Button1");

    // Dated the day before the income entered above: the files must keep the order of entry, not
    // of dates.
    command("Gastos2");
    QWidget& expenseWindow = window("Gastos");
    typeDate(expenseWindow, "01042001");
    typeText(expenseWindow, "Descripcion", QStringLiteral("Gasóleo del tractor €"));
    typeNumber(expenseWindow, "Precio", "35,75");
    click(expenseWindow, "Button1");

    ASSERT_EQ(shown(), std::vector<std::string>{});
    for (QWidget* used : {&intakeWindow, &saleWindow, &incomeWindow, &expenseWindow})
        EXPECT_FALSE(used->isVisible()) << used->objectName().toStdString();

    // The same entries through zalvo-cli, in a folder of its own.
    QTemporaryDir cliFolder;
    ASSERT_TRUE(cliFolder.isValid());
    const QStringList entries[] = {
        {QStringLiteral("producto"), QStringLiteral("Trigo"), QStringLiteral("K")},
        {QStringLiteral("producto"), QStringLiteral("avena"), QStringLiteral("U")},
        {QStringLiteral("ingreso-producto"), QStringLiteral("05/03/2001"), QStringLiteral("Trigo"),
         QStringLiteral("1500")},
        {QStringLiteral("venta"), QStringLiteral("10/03/2001"), QStringLiteral("1"), QStringLiteral("200"),
         QStringLiteral("12")},
        {QStringLiteral("venta"), QStringLiteral("11/03/2001"), QStringLiteral("1"), QStringLiteral("300"),
         QStringLiteral("10")},
        {QStringLiteral("otro-ingreso"), QStringLiteral("02/04/2001"), QStringLiteral("Subvención"),
         QStringLiteral("120,5")},
        {QStringLiteral("gasto"), QStringLiteral("01/04/2001"), QStringLiteral("Gasóleo del tractor €"),
         QStringLiteral("35,75")},
    };
    for (const QStringList& args : entries)
        runCli(cliFolder.path(), args);

    // The intake's record changes with its sales: 200 + 300 gives its 500, and 200 x 12 + 300 x 10
    // = 2400 + 3000 gives its 5400. In the descriptions, \xF3 and \x80 are the single Windows-1252
    // bytes for ó and €.
    const std::string movements = read("Movimientos.DATA");
    EXPECT_EQ(movements, fileIn(cliFolder.path(), "Movimientos.DATA"));
    EXPECT_EQ(read("Productos.DATA"), fileIn(cliFolder.path(), "Productos.DATA"));
    // And both are what the entries mean.
    EXPECT_EQ(
        movements,
        movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\"",
                      "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"",
                      "\"11/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\"",
                      "\"02/04/2001\",\"O\",\"Subvenci\xF3n\",\"0\",\"0\",\"0\",\"120.5\"",
                      "\"01/04/2001\",\"G\",\"Gas\xF3leo del tractor \x80\",\"0\",\"0\",\"0\",\"35.75\""}));
    // The order of entry again: only the window's list is sorted.
    EXPECT_EQ(read("Productos.DATA"), productFile({"\"Trigo\",\"K\"", "\"avena\",\"U\""}));
}

} // namespace
