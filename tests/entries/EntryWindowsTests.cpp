/*
 * Drives the expense, intake, sale and editing windows with synthetic keys and clicks, then
 * compares the messages shown and the exact bytes of the data files. The first group builds one
 * window on the fixture's keeper and runs it in a fixed order: FormCreate, open, typing, accept
 * button. The second starts the whole program and opens the editing window through the main
 * window's command. Files are named relative to the fixture's temporary folder, and messages pile
 * up during a test, so later checks count the earlier ones too.
 */
#include "tests/entries/EntryWindowTesting.h"

#include "entries/ui/UGastos.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "entries/ui/UnidadVentaProducto.h"
#include "widgets/TDBNavigator.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace entry_testing;

TEST_F(EntryWindows, ExpenseTypedAndAcceptedCreatesTheMovementFile) {
    TGastos window(keeper);
    window.FormCreate();
    open(window);
    typeDate(window, "05032001");
    type(child<QLineEdit>(window, "Descripcion"), QStringLiteral("Gasóleo €"));
    typeNumber(window, "Precio", "35,75");
    click(window, "Button1");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    // The file is written in a single-byte Windows encoding, ó as F3 and € as 80, not in UTF-8.
    // The decimal comma typed in 35,75 becomes a point in the file, and the unused quantities are
    // written as 0.
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/03/2001\",\"G\",\"Gas\xF3leo \x80\",\"0\",\"0\",\"0\",\"35.75\""}));
}

TEST_F(EntryWindows, InvalidDateIsShownAndNothingIsSaved) {
    TGastos window(keeper);
    window.FormCreate();
    open(window);
    // The edit accepts these digits as they are typed; the date is rejected only when the button
    // is clicked.
    typeDate(window, "31022024");
    click(window, "Button1");

    EXPECT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), "(no file)");
    // Corrected, the same opening records exactly one movement: the failed one left no trace.
    typeDate(window, "29022024");
    // 2024 is a leap year, so 29/02 is valid. The description and price were never typed and are
    // saved as an empty text and 0.
    click(window, "Button1");
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({"\"29/02/2024\",\"G\",\"\",\"0\",\"0\",\"0\",\"0\""}));
}

TEST_F(EntryWindows, PartlyReadMovementFileIsShownAndNeverSavedOver) {
    // The bad record stands between two good ones, so a save of only what was loaded would lose
    // data that is still in the file.
    const std::string partly = movementFile({intake, unreadable, expense});
    write("Movimientos.DATA", partly);
    TGastos window(keeper);
    window.FormCreate();
    open(window); // the reload on opening meets the unreadable record
    ASSERT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    click(window, "Button1");
    // The messages are not cleared, so the load error stays at index 0 and the refusal must be at
    // index 1; the assertion keeps that access in range.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[1].text.startsWith(
        QStringLiteral("El archivo Movimientos.DATA no se pudo leer entero. No se ha guardado nada")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), partly);
}

// After "Nuevo Producto" and the navigator's insert button, whatever the column the grid was in, the
// keyboard is in the new row's name cell: the name typed goes into the product, a space presses nothing.
TEST_F(EntryWindows, InsertedProductTakesTheTypedNameAtOnce) {
    write("Productos.DATA", productHeader + "\"Trigo\",\"K\"\r\n");
    TIngresoProductos window(keeper);
    window.FormCreate();
    open(window);
    click(window, "BotonNuevoProducto");
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    auto* catalogue = child<TDBGrid>(window, "DBGrid1");
    // The user was in Trigo's unit cell before going back to the button.
    QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {},
                      catalogue->visualRect(catalogue->model()->index(0, 1)).center());
    QTest::mouseClick(child<QPushButton>(window, "BotonNuevoProducto"), Qt::LeftButton);
    // Both rounds start away from the name: the first from the unit cell clicked above, the second
    // from the unit cell reached with Tab. Each insert must therefore move the grid back to column
    // 0 by itself.
    for (int insert = 0; insert < 2; ++insert) {
        QTest::mouseClick(navigator->button(nbInsert), Qt::LeftButton);
        QApplication::processEvents();
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The cast gives null when the focus is on a button, and the ancestor check rules out a
        // line edit elsewhere in the window. Stopping here keeps keys from being sent to a null
        // widget.
        ASSERT_TRUE(cell && catalogue->isAncestorOf(cell)) << "the keyboard is not in a cell";
        EXPECT_EQ(catalogue->currentIndex().column(), 0);
        QTest::keyClicks(cell, insert == 0 ? QStringLiteral("Avena blanca") : QStringLiteral("Centeno"));
        QTest::keyClick(cell, Qt::Key_Tab);
        QApplication::processEvents();
        // Tab has left the name's editor, so the focused widget is asked for again instead of
        // reusing cell.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("U"));
        // The unit's editor is still open when the row is posted, and the U just typed must reach
        // the record all the same.
        navigator->BtnClick(nbPost);
    }
    click(window, "BotonAplicarProducto");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Productos.DATA"),
              productHeader + "\"Trigo\",\"K\",\r\n\"Avena blanca\",\"U\",\r\n\"Centeno\",\"U\"\r\n");
}

TEST_F(EntryWindows, IntakeOfAProductFromTheCatalogueAppliedInTheEditor) {
    write("Productos.DATA", productHeader + "\"Trigo\",\"K\"\r\n");
    TIngresoProductos window(keeper);
    window.FormCreate();
    open(window);
    EXPECT_EQ(window.size(), TIngresoProductos::compactSize - QSize(8, 30));

    click(window, "BotonNuevoProducto");
    EXPECT_EQ(window.size(), TIngresoProductos::wideSize - QSize(8, 30));
    // The product list is locked while the catalogue is open and is usable again once the
    // catalogue has been applied.
    EXPECT_FALSE(child<TDBGrid>(window, "Producto")->isEnabled());
    // A product added in the catalogue grid, and one inserted and left empty that is not saved.
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    auto* catalogue = child<TDBGrid>(window, "DBGrid1");
    navigator->BtnClick(nbInsert);
    catalogue->setFocus();
    QApplication::processEvents();
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(cell && catalogue->isAncestorOf(cell)) << "no cell editor open";
    // By character code T (84) comes before a (97), so this lower-case name puts Trigo in row 1 of
    // the list only if case is ignored. The file keeps the order of insertion instead, with Trigo
    // first.
    type(cell, QStringLiteral("avena"));
    QTest::keyClick(cell, Qt::Key_Tab);
    QApplication::processEvents();
    type(QApplication::focusWidget(), QStringLiteral("U"));
    navigator->BtnClick(nbPost);
    navigator->BtnClick(nbInsert);
    click(window, "BotonAplicarProducto");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Productos.DATA"), productHeader + "\"Trigo\",\"K\",\r\n\"avena\",\"U\"\r\n");
    EXPECT_EQ(window.size(), TIngresoProductos::compactSize - QSize(8, 30));
    auto* list = child<TDBGrid>(window, "Producto");
    ASSERT_TRUE(list->isEnabled());

    // The list is in name order ignoring case: avena, Trigo. A click on Trigo names its unit.
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("(Unidades/Kg.):"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    // With no product picked the label offers both units; Trigo's K selects kilograms.
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Kilógramos:"));
    typeDate(window, "05032001");
    typeNumber(window, "Unidades", "1500");
    click(window, "BotonAceptar");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"0\",\"0\",\"0\""}));
}

TEST_F(EntryWindows, SaleBeyondTheStockIsRefusedWithTheOkBoxAndExactlyWhatIsLeftIsSold) {
    // The intake holds 10 units with 4 already sold, so 6 are left: 6,001 must be refused and 6
    // accepted.
    write("Movimientos.DATA", movementFile({intake, expense}));
    TVentaProducto window(keeper);
    window.FormCreate();
    open(window);
    typeDate(window, "05012024");
    typeNumber(window, "Unidades", "6,001");
    typeNumber(window, "Precio", "2,5");
    click(window, "BotonAceptar");

    EXPECT_EQ(shown(), std::vector<std::string>{"ok: La cantidad vendida sobrepasa la existente."});
    EXPECT_EQ(messages.messages.at(0).title, QStringLiteral("Zalvo"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense}));

    // Only the quantity is replaced. The date and price typed before the refusal must survive it,
    // as the record saved below shows.
    typeNumber(window, "Unidades", "6");
    click(window, "BotonAceptar");
    // Still one message, the earlier refusal: the accepted sale adds none.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(window.isVisible());
    // A sale changes two records. The intake's sold units go from 4 to 10 and its amount from 8 to
    // 23, because 6 x 2.5 = 15 is added; the sale itself is appended as a V record with that 15.
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"10\",\"0\",\"23\"", expense,
                            "\"05/01/2024\",\"V\",\"Patatas\",\"0\",\"6\",\"2.5\",\"15\""}));
}

// The editing window as the main window opens it: its command reloads the table first.
class EditingCommand : public ProgramRun {
protected:
    // Hides the inherited command(const char*), so the base version has to be called by its
    // qualified name.
    void command() { ProgramRun::command("ModificarApuntes1"); }
};

TEST_F(EditingCommand, DeletesWithoutAskingAndWritesTheTableBack) {
    // SetUp has already started the program in an empty folder, so these records can reach the
    // grid only through the reload done by the command.
    write("Movimientos.DATA", movementFile({intake, expense, income}));
    command();
    ASSERT_EQ(opened, QStringList{QStringLiteral("Modificar")});
    // The local variable hides the fixture's window() within its own initialiser, hence this->.
    QWidget& window = this->window("Modificar");
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    // Moves from the intake to the expense, which is the record the delete button then removes.
    navigator->BtnClick(nbNext);
    QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
    // The fixture's answerer records each question and answers no, so a confirmation would both
    // show up here and stop the deletion.
    EXPECT_EQ(questions, QStringList{});
    const auto* grid = child<TDBGrid>(window, "Lista");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable); // TIPO
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);  // DESC
    // The deletion is so far only in the table: the grid has two rows while the file keeps three
    // records until BotonAceptar.
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense, income}));

    click(window, "BotonAceptar");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, income}));
}

TEST_F(EditingCommand, NoFileIsReportedAndTheWindowStaysClosed) {
    command();
    ASSERT_EQ(shown().size(), 1u);
    // Searching from position 0 only makes this a starts-with check; the rest of the message is
    // left open.
    EXPECT_EQ(shown()[0].rfind("error: ", 0), 0u) << shown()[0];
    EXPECT_EQ(opened, QStringList{});
    EXPECT_EQ(read("Movimientos.DATA"), "(no file)");
}

TEST_F(EditingCommand, PartlyReadFileIsReportedFirstAndThenRefusedOnAceptar) {
    const std::string partly = movementFile({intake, unreadable, expense});
    write("Movimientos.DATA", partly);
    command();
    EXPECT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    ASSERT_EQ(opened, QStringList{QStringLiteral("Modificar")});
    // Loading stopped at the unreadable record: the intake is there, but the valid expense after
    // it is not.
    EXPECT_EQ(child<TDBGrid>(window("Modificar"), "Lista")->model()->rowCount(), 1);

    click(window("Modificar"), "BotonAceptar");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[1].text.contains(QStringLiteral("no se pudo leer entero")));
    EXPECT_TRUE(window("Modificar").isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), partly);
}

} // namespace
