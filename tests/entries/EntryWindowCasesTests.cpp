/*
 * Runs the entry windows against real data files: the tests write a .DATA file, open a window,
 * type and click as a user would, then compare the messages and the saved bytes with what is
 * expected. The EntryWindows cases build a window themselves, while the ProgramRun cases open it
 * through a named command of the running program, with files that may have to exist before
 * start-up. Messages gather in a shared list, so a test that loops over cases clears it before the
 * next one or expects it to stay empty. The second half covers failed saves, files that cannot be
 * read or written, column and number widths, and the user's separators.
 */
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ForeignFiles.h"
#include "tests/entries/EntryWindowTesting.h"

#include "entries/ui/UGastos.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UOtrosIngresos.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "entries/ui/UnidadVentaProducto.h"

#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace entry_testing;

// These are compared with window.size(), which comes out 8 narrower and 30 lower than the form
// sizes that the class declares. The wide size goes with the product entry part being open, the
// compact one with it being closed.
const QSize compactClient = TIngresoProductos::compactSize - QSize(8, 30);
const QSize wideClient = TIngresoProductos::wideSize - QSize(8, 30);

// The intake row gathers what is sold out of it: its fifth field becomes 200 + 300 = 500 and its
// last one 200 x 12 + 300 x 10 = 5400. Its own quantity of 1500 stays as it was, and each sale
// gets a row of its own after it.
TEST_F(EntryWindows, TwoSalesOutOfOneIntakeAddUpInTheIntake) {
    write("Movimientos.DATA", movementFile({R"("05/03/2001","I","Trigo","1500","0","0","0")"}));
    TVentaProducto window(keeper);
    window.FormCreate();
    struct Sale {
        const char* date;
        const char* quantity;
        const char* price;
    };
    for (const Sale& sale : {Sale{"10032001", "200", "12"}, Sale{"11032001", "300", "10"}}) {
        open(window); // reloads the file and selects its first movement, the intake
        typeDate(window, sale.date);
        typeNumber(window, "Unidades", sale.quantity);
        typeNumber(window, "Precio", sale.price);
        click(window, "BotonAceptar");
        // The window closes when the sale is accepted. If it were still open, the next pass would
        // start from a refused sale and its failures would mislead, so the test stops here and
        // names the quantity.
        ASSERT_FALSE(window.isVisible()) << sale.quantity;
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\"",
                            "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"",
                            "\"11/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\""}));
}

// In binary floating point 0.1 + 0.2 gives 0.30000000000000004, which is more than 0.3. A plain
// comparison with the stock would therefore refuse the second sale, although it takes exactly what
// is left. The saved sum must also read 0.3, without the trailing digits.
TEST_F(EntryWindows, SellingOneTenthThenTwoTenthsOfThreeTenthsIsAccepted) {
    write("Movimientos.DATA", movementFile({R"("05/03/2001","I","Uva","0.3","0","0","0")"}));
    TVentaProducto window(keeper);
    window.FormCreate();
    for (const char* quantity : {"0,1", "0,2"}) {
        open(window);
        typeDate(window, "10032001");
        typeNumber(window, "Unidades", quantity);
        typeNumber(window, "Precio", "1");
        click(window, "BotonAceptar");
        ASSERT_EQ(shown(), std::vector<std::string>{}) << quantity;
        ASSERT_FALSE(window.isVisible()) << quantity;
    }
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/03/2001\",\"I\",\"Uva\",\"0.3\",\"0.3\",\"0\",\"0.3\"",
                            "\"10/03/2001\",\"V\",\"Uva\",\"0\",\"0.1\",\"1\",\"0.1\"",
                            "\"10/03/2001\",\"V\",\"Uva\",\"0\",\"0.2\",\"1\",\"0.2\""}));
}

// An expense has a quantity of 0, so selling 1 goes beyond what exists and is refused, while
// selling 0 does not. The accepted sale takes its description, Abono, from the selected row, just
// as it would from an intake.
TEST_F(EntryWindows, FromAnExpenseOnlyASaleOfZeroPassesAndItCopiesTheDescription) {
    write("Movimientos.DATA", movementFile({intake, expense}));
    TVentaProducto window(keeper);
    window.FormCreate();
    open(window);
    // Opening selects the first movement, the intake, so the expense in the second row has to be
    // clicked; rows count from 0.
    clickRow(window, "Lista", 1);
    typeDate(window, "05012024");
    typeNumber(window, "Unidades", "1");
    typeNumber(window, "Precio", "5");
    click(window, "BotonAceptar");
    EXPECT_EQ(shown(), std::vector<std::string>{"ok: La cantidad vendida sobrepasa la existente."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense}));

    // Only the quantity is typed again. The date and the price of 5 must have survived the
    // refusal, since both appear in the saved row, whose amount is 0 x 5 = 0.
    typeNumber(window, "Unidades", "0");
    click(window, "BotonAceptar");
    // The message of the first attempt is still in the list, so a count of one means that the
    // second attempt added none.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({intake, expense, "\"05/01/2024\",\"V\",\"Abono\",\"0\",\"0\",\"5\",\"0\""}));
}

// Follows one deletion and one insertion through to the file, to show that the order on the screen
// and the order in storage are separate things.
TEST_F(EntryWindows, CatalogueListIgnoresCaseAtStartUpAndAfterAplicar) {
    // Byte order would put every capital first; the list must not.
    write("Productos.DATA", productFile({R"("Berenjena","K")", R"("avena","U")", R"("Trigo","K")"}));
    TIngresoProductos window(keeper);
    window.FormCreate();
    open(window);
    EXPECT_EQ(column(window, "Producto"),
              (QStringList{QStringLiteral("avena"), QStringLiteral("Berenjena"), QStringLiteral("Trigo")}));

    click(window, "BotonNuevoProducto");
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    // The last record is the last one in the order shown, and Trigo is last there. Deleting moves
    // nothing else, so the place it held in storage is free for the next product.
    QTest::mouseClick(navigator->button(nbLast), Qt::LeftButton); // Trigo
    QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
    // The deletion must go through without asking the user to confirm it.
    EXPECT_EQ(questions, QStringList{});
    insertProduct(window, QStringLiteral("Acelga"), QStringLiteral("U"));
    click(window, "BotonAplicarProducto");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    // A successful Aplicar also closes the product entry part, so the window is back at its
    // compact size.
    EXPECT_EQ(window.size(), compactClient);
    EXPECT_EQ(column(window, "Producto"),
              (QStringList{QStringLiteral("Acelga"), QStringLiteral("avena"), QStringLiteral("Berenjena")}));
    // The file keeps storage order: the new product took the deleted one's place.
    EXPECT_EQ(read("Productos.DATA"),
              productFile({"\"Berenjena\",\"K\"", "\"avena\",\"U\"", "\"Acelga\",\"U\""}));
}

// The twins: what one does, the other does with its own type code.
struct Twin {
    const char* name;
    // Builds the window on demand, because the parameters are made when the tests are registered,
    // before there is a fixture with a keeper to hand over.
    std::function<std::unique_ptr<OtherMovementWindow>(CopyKeeper&)> make;
    // The second field of a movement row, "G" for expenses and "O" for other income.
    const char* typeCode;
};
// GoogleTest finds this function through the type of its argument and uses it to name the
// parameter in its output. Without it, the bytes of the struct would be printed.
void PrintTo(const Twin& twin, std::ostream* out) {
    *out << twin.name;
}

class TwinWindows : public EntryWindows, public ::testing::WithParamInterface<Twin> {
protected:
    // Built from the test's parameter once the EntryWindows base is complete, so keeper already
    // exists. It is also destroyed before that base, so the window does not outlive the keeper it
    // was given.
    std::unique_ptr<OtherMovementWindow> window = GetParam().make(keeper);
    // Gives the row these windows are expected to write, with the three number fields between
    // description and amount at zero. For expenses, record("01/02/2024", "x", "1") gives
    // "01/02/2024","G","x","0","0","0","1". The description is copied byte for byte, so the caller
    // must pass it already in Windows-1252.
    std::string record(const char* date, const std::string& description, const char* amount) const {
        return std::string("\"") + date + "\",\"" + GetParam().typeCode + "\",\"" + description +
               R"(","0","0","0",")" + amount + "\"";
    }
};

// The prefix is left empty, so the test names end in /Gastos or /OIngresos with nothing put before
// the suite's name. The lambda at the end supplies those endings, which GoogleTest requires to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , TwinWindows,
    ::testing::Values(
        Twin{"Gastos", [](CopyKeeper& keeper) { return std::make_unique<TGastos>(keeper); }, "G"},
        Twin{"OIngresos", [](CopyKeeper& keeper) { return std::make_unique<TOIngresos>(keeper); }, "O"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Cancelling drops the entry from the file but not from the boxes. The second opening is accepted
// without typing anything, which shows that the values are really held by the window and not just
// displayed.
TEST_P(TwinWindows, CancelarWritesNothingAndTheTypedValuesComeBack) {
    write("Movimientos.DATA", movementFile({intake}));
    window->FormCreate();
    open(*window);
    typeDate(*window, "05032001");
    typeText(*window, "Descripcion", QStringLiteral("Gasóleo"));
    typeNumber(*window, "Precio", "35,75");
    click(*window, "BotonCancelar");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake}));
    // The folder must hold nothing besides the movement file, so cancelling may not leave a
    // temporary or backup file behind either.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Movimientos.DATA")});

    open(*window);
    EXPECT_EQ(child<MaskedEdit>(*window, "Fecha")->text(), QStringLiteral("05/03/2001"));
    EXPECT_EQ(child<QLineEdit>(*window, "Descripcion")->text(), QStringLiteral("Gasóleo"));
    EXPECT_EQ(child<TCurrencyEdit>(*window, "Precio")->value(), 35.75);
    // Accepted untouched, they are what is recorded.
    click(*window, "Button1");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    // The accented letter is the single byte F3 in the file, not the two bytes of UTF-8. The
    // amount typed as 35,75 is stored with a point, whatever separator the box uses.
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, record("05/03/2001", "Gas\xF3leo", "35.75")}));
}

// The limit counts characters that Windows-1252 can hold, one byte each. With 39 x's already
// there, ñ is the fortieth and is kept, while the € after it is dropped although it could be
// encoded. A character that cannot be encoded takes up none of the forty places.
TEST_P(TwinWindows, DescriptionHoldsFortyCharactersAsWindows1252) {
    struct Case {
        QString typed;
        // Pasting reaches the box as one block instead of key by key, so the filter has to work on
        // that path too. The pasted sample includes an emoji, which Qt stores as two units;
        // neither half may remain.
        bool pasted;
        QString shown;
        std::string stored;
    };
    const QString x39(39, QLatin1Char('x'));
    const Case cases[] = {
        {QString(41, QLatin1Char('x')), false, QString(40, QLatin1Char('x')),
         std::string(40, 'x')}, // no 41st
        {x39 + QStringLiteral("ñ€"), false, x39 + QStringLiteral("ñ"), std::string(39, 'x') + "\xF1"},
        // What Windows-1252 cannot hold is not taken, typed or pasted: what is shown is what is saved.
        {QStringLiteral("Ω de € ñ"), false, QStringLiteral(" de € ñ"), " de \x80 \xF1"},
        {QStringLiteral("Ω中😀 trigo ñ"), true, QStringLiteral(" trigo ñ"), " trigo \xF1"},
    };
    window->FormCreate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Removing the file makes every pass start without movements, so the expected file holds
        // just the row of the current case.
        QFile::remove(QStringLiteral("Movimientos.DATA"));
        open(*window);
        typeDate(*window, "01022024");
        if (c.pasted) {
            auto* line = child<QLineEdit>(*window, "Descripcion");
            line->setFocus();
            // The pasted text must replace whatever the box still holds from an earlier case. Left
            // in place, the old text would use up part of the forty characters.
            line->selectAll();
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(*window, "Descripcion", c.typed);
        }
        EXPECT_EQ(child<QLineEdit>(*window, "Descripcion")->text(), c.shown);
        typeNumber(*window, "Precio", "1");
        click(*window, "Button1");
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_EQ(read("Movimientos.DATA"), movementFile({record("01/02/2024", c.stored, "1")}));
    }
}

// The intake starts with 4 units sold for 8 in all. The cancelled sale must leave that alone;
// accepting it later adds 2 units and 2 x 3.5 = 7, which gives 6 and 15. Had cancelling already
// changed the intake in memory, the sums would come out too high.
TEST_F(EntryWindows, SaleCancelledWritesNothingAndTheTypedValuesComeBack) {
    write("Movimientos.DATA", movementFile({intake, expense}));
    TVentaProducto window(keeper);
    window.FormCreate();
    open(window);
    typeDate(window, "05012024");
    typeNumber(window, "Unidades", "2");
    typeNumber(window, "Precio", "3,5");
    click(window, "BotonCancelar");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense}));

    open(window);
    EXPECT_EQ(child<MaskedEdit>(window, "Fecha")->text(), QStringLiteral("05/01/2024"));
    EXPECT_EQ(child<TCurrencyEdit>(window, "Unidades")->value(), 2.0);
    EXPECT_EQ(child<TCurrencyEdit>(window, "Precio")->value(), 3.5);
    click(window, "BotonAceptar");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"6\",\"0\",\"15\"", expense,
                            "\"05/01/2024\",\"V\",\"Patatas\",\"0\",\"2\",\"3.5\",\"7\""}));
}

// Unlike the sale window, this one brings back the date but not the quantity. No product is
// clicked either: Trigo, the single one in the catalogue, is what gets recorded, and an intake of
// 0 is accepted.
TEST_F(EntryWindows, IntakeCancelledWritesNothingKeepsTheDateAndStartsAgainAtZero) {
    write("Productos.DATA", productFile({R"("Trigo","K")"}));
    write("Movimientos.DATA", movementFile({expense}));
    TIngresoProductos window(keeper);
    window.FormCreate();
    open(window);
    typeDate(window, "05032001");
    typeNumber(window, "Unidades", "15");
    click(window, "BotonCancelar");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({expense}));

    open(window);
    EXPECT_EQ(child<MaskedEdit>(window, "Fecha")->text(), QStringLiteral("05/03/2001"));
    EXPECT_EQ(child<TCurrencyEdit>(window, "Unidades")->value(), 0.0);
    click(window, "BotonAceptar");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({expense, "\"05/03/2001\",\"I\",\"Trigo\",\"0\",\"0\",\"0\",\"0\""}));
}

// A value still in the cell editor has not reached the record yet. The test goes straight from the
// last key to the button, with no Enter or Tab, so the button itself has to take the open cell
// over before it saves.
TEST_F(ProgramRun, EditingAceptarSavesTheCellStillBeingTyped) {
    struct Case {
        // Columns are counted from 0 in the order of the grid, which is not quite that of the
        // file: the date is column 1 here but the first field of a row. Description, quantity and
        // amount are columns 2, 3 and 6.
        int column;
        const char* typed;
        std::string saved;
    };
    const Case cases[] = {
        {2, "Abono NPK", R"("02/01/2024","G","Abono NPK","0","0","0","30")"},
        {1, "04/01/2024", R"("04/01/2024","G","Abono","0","0","0","30")"},
        {6, "31,5", R"("02/01/2024","G","Abono","0","0","0","31.5")"},
        {3, "", R"("02/01/2024","G","Abono",,"0","0","30")"}, // emptied: no value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        write("Movimientos.DATA", movementFile({intake, expense, income}));
        command("ModificarApuntes1");
        QWidget& editing = window("Modificar");
        ASSERT_TRUE(editing.isVisible());
        clickRow(editing, "Lista", 1, c.column);
        // Clicking the cell opens an editor that takes the focus. Checking that it lies inside the
        // grid keeps the keys below from going to some other line edit of the window.
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(cell && child<TDBGrid>(editing, "Lista")->isAncestorOf(cell)) << "no cell editor open";
        cell->selectAll();
        // The old text is removed with a key press, as a user would do it. In the last case
        // nothing is typed afterwards, so this key is the whole edit.
        QTest::keyClick(cell, Qt::Key_Delete);
        QTest::keyClicks(cell, QString::fromLatin1(c.typed));
        click(editing, "BotonAceptar");
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_FALSE(editing.isVisible());
        EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, c.saved, income}));
        messages.messages.clear();
    }
}

// Puts both files in place before the program starts, because the catalogue is already read at
// start-up. The strings are kept so that tests can compare the files with them or write them
// again.
class ProgramWithData : public ProgramRun {
protected:
    const std::string movements = movementFile({intake, expense, income});
    const std::string products = productFile({R"("Trigo","K")"});
    void beforeStartUp() override {
        write("Movimientos.DATA", movements);
        write("Productos.DATA", products);
    }
};

// A failed save, then the same button again once there is room: the file ends as one successful
// step writes it, never with the entry twice.
TEST_F(ProgramWithData, FailedSaveKeepsTheWindowOpenAndARetrySavesOnce) {
    // The appended rows are dated with the current day, so the expected text has to be worked out
    // when the test runs.
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    const auto other = [&](const char* type) {
        return "\"" + today + "\",\"" + type + R"(","","0","0","0","3")";
    };
    struct Case {
        SavingEntry entry;
        std::string movementsAfter;
        std::string productsAfter;
    };
    // The expectations below go by position: expense, other income, intake, sale. A change in the
    // order of appendingEntries() has to be repeated here.
    const std::vector<SavingEntry> appending = appendingEntries();
    // For the sale of 1 unit at 2, the intake goes from 4 sold and 8 in all to 5 and 10. The
    // catalogue case has to stay last: the loop restores only the movement file, and the cases
    // before it expect the products unchanged.
    const std::vector<Case> cases = {
        {appending[0], movementFile({intake, expense, income, other("G")}), products},
        {appending[1], movementFile({intake, expense, income, other("O")}), products},
        {appending[2],
         movementFile({intake, expense, income, "\"" + today + R"(","I","Trigo","3","0","0","0")"}),
         products},
        {appending[3],
         movementFile({R"("01/01/2024","I","Patatas","10","5","0","10")", expense, income,
                       "\"" + today + R"(","V","Patatas","0","1","2","2")"}),
         products},
        {{"ModificarApuntes1", "Modificar",
          [](QWidget& w) {
              // No row is clicked first, so the deletion takes the record selected on opening, the
              // intake.
              QTest::mouseClick(child<TDBNavigator>(w, "DBNavigator1")->button(nbDelete), Qt::LeftButton);
          },
          "BotonAceptar"},
         movementFile({expense, income}),
         products},
        {{"OpcionIngresoProductos", "IngresoProductos",
          [](QWidget& w) {
              click(w, "BotonNuevoProducto");
              insertProduct(w, QStringLiteral("avena"), QStringLiteral("U"));
          },
          "BotonAplicarProducto"},
         movements,
         productFile({R"("Trigo","K")", R"("avena","U")"})},
    };
    // Taken once before any save, this list later shows whether a failed or a repeated save has
    // left an extra file in the folder.
    const QStringList files = filesInFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry.window) + " " + c.entry.button);
        write("Movimientos.DATA", movements);
        command(c.entry.command);
        QWidget& shownWindow = window(c.entry.window);
        ASSERT_TRUE(shownWindow.isVisible());
        c.entry.fillIn(shownWindow);
        // Some of the windows have no grid of this name, so the pointer may be null and the
        // comparison of the rows is then skipped.
        auto* list = shownWindow.findChild<TDBGrid*>(QStringLiteral("Lista"));
        // Read after the entry is filled in and before the save, so in the editing window the
        // deleted row is already missing from it.
        const QStringList listBefore = list ? column(shownWindow, "Lista", 3) : QStringList();
        {
            // The limit applies inside this block alone, so that the retry further down can write.
            // If it could not be set, the save would succeed and prove nothing, hence the
            // assertion before the click.
            FileSizeLimit noRoom(0);
            ASSERT_TRUE(noRoom.ok());
            click(shownWindow, c.entry.button);
        }
        EXPECT_EQ(shown(), std::vector<std::string>{"error: Error de escritura"});
        EXPECT_TRUE(shownWindow.isVisible());
        EXPECT_EQ(read("Movimientos.DATA"), movements);
        EXPECT_EQ(read("Productos.DATA"), products);
        EXPECT_EQ(filesInFolder(), files);
        if (list) { // the sale list shows the intake as it was; the editing grid keeps the deletion
            EXPECT_EQ(column(shownWindow, "Lista", 3), listBefore);
        }
        const bool catalogue = std::string(c.entry.button) == "BotonAplicarProducto";
        if (catalogue) {
            EXPECT_EQ(shownWindow.size(), wideClient);
        }
        messages.messages.clear();

        // Nothing is filled in again: the entry must still be in the window. The failed attempt
        // must not have left its changes in memory either, or the retried sale would bring the
        // intake to 6 units instead of 5.
        click(shownWindow, c.entry.button);
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_EQ(read("Movimientos.DATA"), c.movementsAfter);
        EXPECT_EQ(read("Productos.DATA"), c.productsAfter);
        EXPECT_EQ(filesInFolder(), files);
        EXPECT_EQ(shownWindow.isVisible(), catalogue); // "Aplicar" leaves the window open, compact
        messages.messages.clear();
        static_cast<QDialog&>(shownWindow).reject();
    }
}

// Opened on a file that loads only in part, a window refuses to save until an opening reads it whole.
TEST_F(ProgramRun, PartlyReadMovementFileIsNeverSavedOverByTheEntryWindows) {
    // The editing window is not among the appending entries, so it is added with nothing to fill
    // in. Pressing its button still asks for the whole table to be written.
    std::vector<SavingEntry> cases = appendingEntries();
    cases.push_back({"ModificarApuntes1", "Modificar", [](QWidget&) {}, "BotonAceptar"});
    const std::string partly = movementFile({intake, unreadable, expense});
    const std::string whole = movementFile({intake, expense});
    for (const SavingEntry& c : cases) {
        SCOPED_TRACE(c.window);
        write("Movimientos.DATA", partly);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        ASSERT_TRUE(shownWindow.isVisible());
        // The row in the middle has a date that does not exist, and the opening reports it. This
        // has to be the single message so far, because the refusal is looked up below as the
        // second one.
        ASSERT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
        c.fillIn(shownWindow);
        click(shownWindow, c.button);
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_TRUE(messages.messages[1].text.startsWith(
            QStringLiteral("El archivo Movimientos.DATA no se pudo leer entero. No se ha guardado nada")))
            << messages.messages[1].text.toStdString();
        EXPECT_TRUE(shownWindow.isVisible());
        // Saving what was loaded would lose the row that could not be read, so the bytes must be
        // exactly those written before the opening.
        EXPECT_EQ(read("Movimientos.DATA"), partly);
        messages.messages.clear();
        // The cast is not checked at run time, so the windows named in the entries must be
        // QDialogs. Closing matters here because the file is read again when the window is next
        // opened.
        static_cast<QDialog&>(shownWindow).reject();

        // Mended, the file is read whole at the next opening and the same entry is saved.
        write("Movimientos.DATA", whole);
        command(c.command);
        c.fillIn(shownWindow);
        click(shownWindow, c.button);
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_FALSE(shownWindow.isVisible());
        // With nothing edited, the editing window writes back the same bytes, whereas the others
        // have added a movement and must have changed the file.
        if (std::string(c.window) == "Modificar")
            EXPECT_EQ(read("Movimientos.DATA"), whole);
        else
            EXPECT_NE(read("Movimientos.DATA"), whole);
        messages.messages.clear();
    }
}

// A file that is no table, of another layout or read-only: every window that writes it says so by name
// and leaves it as it was.
TEST_F(ProgramRun, FilesThatAreNotTheProgramsAreRefusedByEveryWritingWindow) {
    std::vector<SavingEntry> cases = appendingEntries();
    cases.push_back({"ModificarApuntes1", "Modificar", [](QWidget&) {}, "BotonAceptar"});
    struct Foreign {
        const char* name;
        std::string bytes;
        const char* message;
        bool readOnly;
    };
    const Foreign foreign[] = {
        {"zero-filled", std::string(4096, '\0'),
         "El archivo Movimientos.DATA no es un archivo de datos de Zalvo", false},
        {"DESC=String,5", foreign_files::movementsWithDefinition("DESC=String,40", "DESC=String,5"),
         "El archivo Movimientos.DATA no tiene los campos de Zalvo: el campo 3 es DESC=String,5", false},
        {"read-only", movementFile({intake, expense}), "El archivo Movimientos.DATA es de solo lectura",
         true},
    };
    // Each kind of file is tried with all the windows, and written afresh each time so that one
    // window's result cannot affect the next.
    for (const Foreign& f : foreign)
        for (const SavingEntry& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.window);
            write("Movimientos.DATA", f.bytes);
            // The permission is taken away after writing, as the test could otherwise not put its
            // own file there. The end of the loop gives it back so that the next pass can
            // overwrite the file.
            if (f.readOnly)
                QFile::setPermissions(QStringLiteral("Movimientos.DATA"),
                                      QFile::ReadOwner | QFile::ReadGroup);
            command(c.command);
            QWidget& shownWindow = window(c.window);
            ASSERT_TRUE(shownWindow.isVisible());
            c.fillIn(shownWindow);
            click(shownWindow, c.button);
            ASSERT_FALSE(messages.messages.empty());
            // Opening may already have reported something, depending on the file, so it is the
            // last message that has to be the refusal. Only its beginning is compared.
            EXPECT_TRUE(messages.messages.back().text.startsWith(QString::fromUtf8(f.message)))
                << messages.messages.back().text.toStdString();
            EXPECT_TRUE(shownWindow.isVisible());
            EXPECT_EQ(read("Movimientos.DATA"), f.bytes);
            messages.messages.clear();
            static_cast<QDialog&>(shownWindow).reject();
            QFile::setPermissions(QStringLiteral("Movimientos.DATA"), QFile::ReadOwner | QFile::WriteOwner);
        }
}

// A catalogue that start-up cannot read whole: a directory in its place, a field type the reader does
// not know, a value it cannot convert (a price column kept by hand: only Trigo loads).
struct BadCatalogue {
    const char* name;
    // As empty means a directory, a catalogue file of zero length cannot be given as a case.
    std::string bytes; // empty: a directory
    std::string startUpError;
    // The products that are listed in spite of the error, which are those read before the reader
    // stopped.
    QStringList listed;
};
void PrintTo(const BadCatalogue& bad, std::ostream* out) {
    *out << bad.name;
}

// Reading stops at the first value that cannot be converted. The x in Cebada's price ends it, so
// avena, though well formed, is not loaded either, and Trigo is the one product listed.
const std::string priceColumnCatalogue = "\"@@FILE VERSION@@\",\"200\"\r\n"
                                         "\"@@TABLEDEF START@@\"\r\n"
                                         "\"NOMBRE=String,40,\"\"NOMBRE\"\",\"\"\"\",40\"\r\n"
                                         "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n"
                                         "\"PRECIO=Float,0,\"\"PRECIO\"\",\"\"\"\",10\"\r\n"
                                         "\"@@TABLEDEF END@@\"\r\n"
                                         "\"NOMBRE\",\"TIPO\",\"PRECIO\",\r\n"
                                         "\"Trigo\",\"K\",\"1.5\",\r\n"
                                         "\"Cebada\",\"K\",\"x\",\r\n"
                                         "\"avena\",\"U\",\"2\"\r\n";

// Changes the type's name in the field definition to lower case, replacing 11 characters with 11
// so that the rest stays in place. If the definition were not found, replace() would throw instead
// of returning an unchanged file.
std::string lowerCaseType() {
    std::string bytes = productFile({R"("Trigo","K")"});
    bytes.replace(bytes.find("TIPO=String"), 11, "TIPO=string");
    return bytes;
}

class ProgramWithBadCatalogue : public ProgramRun, public ::testing::WithParamInterface<BadCatalogue> {
protected:
    // An ASSERT macro returns from the function it stands in, so it can be used here because the
    // function returns nothing.
    void beforeStartUp() override {
        if (GetParam().bytes.empty())
            ASSERT_TRUE(QDir().mkdir(QStringLiteral("Productos.DATA")));
        else
            write("Productos.DATA", GetParam().bytes);
    }
    // A directory has no bytes to read, so a fixed text stands for it and read() is used for the
    // file cases alone.
    std::string catalogueBytes() const {
        return GetParam().bytes.empty() ? std::string("(directory)") : read("Productos.DATA");
    }
};

INSTANTIATE_TEST_SUITE_P(
    , ProgramWithBadCatalogue,
    ::testing::Values(
        BadCatalogue{
            "directory",
            "",
            "error: El archivo Productos.DATA es una carpeta, no un archivo de datos. No se lee ni se "
            "reemplaza.",
            {}},
        BadCatalogue{"unknownType",
                     lowerCaseType(),
                     "error: Unknown field type (string) in CSV file. (TIPO=string,1,\"TIPO\",\"\",1)",
                     {}},
        BadCatalogue{"unreadableValue",
                     priceColumnCatalogue,
                     "error: 'x' no es un valor de coma flotante válido para el campo 'PRECIO'",
                     {QStringLiteral("Trigo")}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A catalogue read in part must not be saved over, and this holds until an opening reads it whole.
// The steps build on each other: refusal, an intake in between, a mended file, then a normal save.
TEST_P(ProgramWithBadCatalogue, AplicarRefusesUntilTheMendedFileIsReadAtTheNextOpening) {
    // The intake window and the products chart each load the catalogue at start-up, and each says so.
    EXPECT_EQ(startUpMessages, (std::vector<std::string>{GetParam().startUpError, GetParam().startUpError}));
    const std::string before = catalogueBytes();
    command("OpcionIngresoProductos");
    QWidget& intakeWindow = window("IngresoProductos");
    // Opening reads the file again, and tells again that it could not.
    EXPECT_EQ(shown(), std::vector<std::string>{GetParam().startUpError});
    // The opening's error is removed so that the count of one below refers to the refusal alone.
    messages.messages.clear();
    EXPECT_EQ(column(intakeWindow, "Producto"), GetParam().listed);
    click(intakeWindow, "BotonNuevoProducto");
    insertProduct(intakeWindow, QStringLiteral("Cebolla"), QStringLiteral("U"));
    click(intakeWindow, "BotonAplicarProducto");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(
        messages.messages[0].text.toStdString(),
        "El archivo Productos.DATA no se pudo leer entero. No se ha guardado nada, para no perder lo que no "
        "se pudo leer. Cierre esta ventana, arregle el archivo o ponga en su lugar una copia buena, y vuelva "
        "a abrir la ventana: entonces se leerá de nuevo.");
    EXPECT_EQ(catalogueBytes(), before);
    EXPECT_EQ(intakeWindow.size(), wideClient);
    messages.messages.clear();

    // An intake still goes through: only the catalogue was read in part.
    click(intakeWindow, "BotonAceptar");
    EXPECT_FALSE(intakeWindow.isVisible());
    EXPECT_NE(read("Movimientos.DATA"), "(no file)");

    // Mended, the file is read at the next opening, and "Aplicar" saves it with the new product.
    if (GetParam().bytes.empty()) {
        // rmdir() succeeds only for an existing, empty directory, so this also shows that the
        // refused save neither replaced the directory nor put anything in it.
        ASSERT_TRUE(QDir().rmdir(QStringLiteral("Productos.DATA")));
    }
    write("Productos.DATA", productFile({R"("Trigo","K")", R"("avena","U")"}));
    command("OpcionIngresoProductos");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    // Cebolla, inserted before the refusal and never saved, is gone: the opening has replaced the
    // products in memory with those of the file. It therefore has to be inserted again.
    EXPECT_EQ(column(intakeWindow, "Producto"),
              (QStringList{QStringLiteral("avena"), QStringLiteral("Trigo")}));
    insertProduct(intakeWindow, QStringLiteral("Cebolla"), QStringLiteral("U"));
    click(intakeWindow, "BotonAplicarProducto");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Productos.DATA"),
              productFile({"\"Trigo\",\"K\"", "\"avena\",\"U\"", "\"Cebolla\",\"U\""}));
    // The window was wide when the refusal left it, and this first successful save is what brings
    // it back to the compact size.
    EXPECT_EQ(intakeWindow.size(), compactClient);
}

} // namespace

namespace {

using namespace entry_testing;

// Enough rows for every list to need its vertical scroll bar.
class ProgramWithManyRows : public ProgramRun {
protected:
    // The texts are 40 characters long, as many as a description holds, and made of W, one of the
    // widest letters. The columns are thus measured with about the widest content they can be
    // given.
    void beforeStartUp() override {
        std::vector<std::string> movementLines, productLines;
        for (int i = 0; i < 30; ++i) {
            movementLines.push_back(R"("05/03/2023","I",")" + std::string(40, 'W') +
                                    R"(","1250.5","200","0","2400")");
            productLines.push_back("\"" + std::string(40, 'W') + R"(","K")");
        }
        write("Movimientos.DATA", movementFile(movementLines));
        write("Productos.DATA", productFile(productLines));
    }
};

TEST_F(ProgramWithManyRows, EveryColumnOfTheListsFitsWithoutScrollingSideways) {
    struct Case {
        const char* command;
        const char* window;
        const char* grid;
        bool wide;
    };
    // The intake window is opened twice, since its second grid is looked at with the product entry
    // part open.
    const Case cases[] = {
        {"OpcionVentaProductos", "VentaProducto", "Lista", false},
        {"ModificarApuntes1", "Modificar", "Lista", false},
        {"OpcionIngresoProductos", "IngresoProductos", "Producto", false},
        {"OpcionIngresoProductos", "IngresoProductos", "DBGrid1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.grid);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        if (c.wide)
            click(shownWindow, "BotonNuevoProducto");
        // Lets pending layout and resize events run, so that the scroll bars below are read in
        // their final state.
        QApplication::processEvents();
        auto* grid = child<TDBGrid>(shownWindow, c.grid);
        // A vertical bar takes width away from the columns. Without it on the screen, a grid that
        // is too narrow by that much would still pass the next check, where a maximum of 0 means
        // there is nothing to scroll to.
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        static_cast<QDialog&>(shownWindow).reject();
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

// Where the text of a number box starts and ends on the screen: the middles of the anchor and cursor
// rectangles of a selection of the whole text, as the box lays it out when painted.
struct TextSpan {
    int start;
    int end;
};
// Selecting from 0 to the length puts the anchor before the first character and the cursor after
// the last. The positions are in the box's own coordinates. The text is taken through QLineEdit so
// that the length is that of the characters displayed.
TextSpan wholeTextSpan(TCurrencyEdit& box) {
    box.setSelection(0, static_cast<int>(box.QLineEdit::text().size()));
    box.grab(); // lays the text out as it is painted
    const auto middle = [&box](Qt::InputMethodQuery query) {
        const QRectF place = box.inputMethodQuery(query).toRectF();
        return qRound(place.left() + place.width() / 2);
    };
    return {middle(Qt::ImAnchorRectangle), middle(Qt::ImCursorRectangle)};
}

// The user's locale, as the program reads it at start-up, for the windows created meanwhile.
class UserLocale {
public:
    explicit UserLocale(const char* name) : previous_(qgetenv("LC_ALL")) { qputenv("LC_ALL", name); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    ~UserLocale() { qputenv("LC_ALL", previous_); }

private:
    QByteArray previous_;
};

// Entry boxes and the grids show and read numbers with the user's separators (the file keeps its own);
// under Spanish ones nothing changes.
TEST_F(EntryWindows, EntryBoxesAndGridsFollowTheUsersSeparators) {
    struct Case {
        const char* locale;
        const char* quantity;
        const char* price;
        QString priceShown;
        QString listed;
        const char* edited;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "190.8", "1234.5", QStringLiteral("1,234.500"), QStringLiteral("190.8"), "12.25"},
        {"C", "190.8", "1234.5", QStringLiteral("1,234.500"), QStringLiteral("190.8"), "12.25"},
        {"es_ES.UTF-8", "190,8", "1234,5", QStringLiteral("1.234,500"), QStringLiteral("190,8"), "12,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Declared before the two windows, so it is destroyed after them and the locale stays in
        // force for as long as they exist.
        const UserLocale locale(c.locale);
        write("Movimientos.DATA", movementFile({R"("05/03/2001","I","Trigo","190.8","0","0","0")"}));
        TVentaProducto sale(keeper);
        sale.FormCreate();
        open(sale);
        EXPECT_EQ(column(sale, "Lista", 2).value(0), c.listed);
        typeDate(sale, "10032001");
        typeNumber(sale, "Unidades", c.quantity);
        typeNumber(sale, "Precio", c.price);
        auto* price = child<TCurrencyEdit>(sale, "Precio");
        // Leaving the box is what brings up the grouped form with three decimals; while it has the
        // focus, it shows the plain number.
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_EQ(price->QLineEdit::text(), c.priceShown);
        click(sale, "BotonAceptar");
        EXPECT_EQ(shown(), std::vector<std::string>{});
        const std::string sold = R"("05/03/2001","I","Trigo","190.8","190.8","0","235542.6")";
        const std::string sale1 = R"("10/03/2001","V","Trigo","0","190.8","1234.5","235542.6")";
        EXPECT_EQ(read("Movimientos.DATA"), movementFile({sold, sale1}));

        TModificar editing(keeper);
        // An empty result means that the file was read without an error. The window is loaded here
        // explicitly, so that it shows the sale just written by the other one.
        ASSERT_FALSE(editing.reloadFromFile().has_value());
        open(editing);
        EXPECT_EQ(column(editing, "Lista", 3).value(0), c.listed);
        clickRow(editing, "Lista", 0, 6);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(cell && child<TDBGrid>(editing, "Lista")->isAncestorOf(cell)) << "no cell editor open";
        // A cell editor shows the number without thousands separators, with just the user's
        // decimal mark. The cases are told apart by how the edited value is written; making one
        // side a std::string compares the characters and not the pointers.
        EXPECT_EQ(cell->text(),
                  c.edited == std::string("12.25") ? QStringLiteral("235542.6") : QStringLiteral("235542,6"));
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Delete);
        QTest::keyClicks(cell, QString::fromLatin1(c.edited));
        click(editing, "BotonAceptar");
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_EQ(
            read("Movimientos.DATA"),
            movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"190.8\",\"190.8\",\"0\",\"12.25\"", sale1}));
        messages.messages.clear();
    }
}

// The shown form is much longer than the typed one: 999999999 has 9 characters, 999.999.999,000
// has 15. It must fit into a box whose font and width are checked too, so enlarging the box or
// shrinking the font would not pass.
TEST_F(ProgramRun, NumberBoxesShowTheirLargestValuesWhole) {
    struct Case {
        const char* command;
        const char* window;
        const char* box;
        const char* typed;
        QString shown;
    };
    // The most digits each box takes; a minus sign takes the place of one.
    const Case cases[] = {
        {"OpcionIngresoProductos", "IngresoProductos", "Unidades", "999999999",
         QStringLiteral("999.999.999,000")},
        {"OpcionIngresoProductos", "IngresoProductos", "Unidades", "-99999999",
         QStringLiteral("-99.999.999,000")},
        {"OpcionVentaProductos", "VentaProducto", "Unidades", "999999999", QStringLiteral("999.999.999,000")},
        {"OpcionVentaProductos", "VentaProducto", "Precio", "123456789", QStringLiteral("123.456.789,000")},
        {"OpcionVentaProductos", "VentaProducto", "Precio", "-99999999", QStringLiteral("-99.999.999,000")},
        {"Gastos2", "Gastos", "Precio", "9999999999", QStringLiteral("9.999.999.999,000")},
        {"Gastos2", "Gastos", "Precio", "-999999999", QStringLiteral("-999.999.999,000")},
        {"OpcionOtrosIngresos", "OIngresos", "Precio", "1234567890", QStringLiteral("1.234.567.890,000")},
        {"OpcionOtrosIngresos", "OIngresos", "Precio", "-999999999", QStringLiteral("-999.999.999,000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box + " " + c.typed);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        auto* box = child<TCurrencyEdit>(shownWindow, c.box);
        typeNumber(shownWindow, c.box, c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        // The grouped form appears once the focus is gone, so without this the text compared next
        // could be the one still being typed.
        ASSERT_FALSE(box->hasFocus());
        EXPECT_EQ(box->QLineEdit::text(), c.shown);
        // The box and its font are as designed.
        EXPECT_EQ(box->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(box->font().pointSize(), 10);
        EXPECT_LE(box->width(), 129);

        // Inside the frame and the two pixels QLineEdit keeps clear on either side.
        const int inset = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        const TextSpan span = wholeTextSpan(*box);
        EXPECT_GE(span.start, inset) << "the first digits are cut off";
        EXPECT_LE(span.end, box->width() - inset) << "the last digits are cut off";
        // If both ends fell on the same point, the two bounds above could hold without any text
        // having been measured.
        EXPECT_LT(span.start, span.end);

        // Typing again shows the plain number with the usual spacing.
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->QLineEdit::text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(box->font().letterSpacing(), 0.0);
        static_cast<QDialog&>(shownWindow).reject();
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

} // namespace
