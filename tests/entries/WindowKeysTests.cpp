/*
 * Runs the program's windows from the keyboard and through close requests, and checks what reaches
 * the screen and the data files. The tests are mostly tables of cases: a command opens a window,
 * small lambdas type into it or check it, and the window is closed before the next case. Messages,
 * report previews and file contents are compared after each action or at the end of a table. One
 * fixture counts previews through a hook; a second one derived from it adds helpers that send keys
 * to whichever control has the focus. A single test builds its window directly, under another
 * locale.
 */
#include "tests/entries/EntryWindowTesting.h"

#include "entries/ui/UGastos.h"
#include "reports/ui/ReportPreview.h"
#include "tests/app/OpenerRecorder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace entry_testing;

// Compared with the message as a whole, so the two spaces after the full stop count.
const QString invalidInput =
    QStringLiteral("Valor de entrada inválido.  Presione <ESC> para cancelar los cambios");

// The program with a few movements and products; a report preview that would open is only counted.
class ProgramKeys : public ProgramRun {
protected:
    // Raised by the hook set in beforeStartUp; a test that expects no report checks that it is
    // still 0.
    int previews = 0;
    void beforeStartUp() override {
        write("Movimientos.DATA", movementFile({intake, expense, income}));
        write("Productos.DATA", productFile({R"("Trigo","K")", R"("avena","U")"}));
        // The hook keeps a pointer to this fixture, so it must not outlive the test. TearDown
        // takes it out.
        ReportPreview::replaceShownHook([this](ReportPreview&) { ++previews; });
    }
    void TearDown() override {
        // The hook is set on the class, not on one preview, so it would stay for later tests. It
        // is emptied first, before the base class takes the program down.
        ReportPreview::replaceShownHook({});
        ProgramRun::TearDown();
    }
    // Escape where the keyboard is: an open drop-down, else the focused control of the window.
    static void escape(QWidget& window) {
        // An open drop-down is a popup window of its own and takes the keyboard first, so Escape
        // goes there before any focused control is considered.
        QWidget* target = QApplication::activePopupWidget();
        if (!target) {
            QWidget* focus = QApplication::focusWidget();
            // Focus that lies in another window does not count; the key then goes to the window
            // under test itself.
            target = focus && focus->window() == &window ? focus : &window;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
    }
};

// Every window the main window opens, Escape with nothing pending and with something Escape ends.
TEST_F(ProgramKeys, EscapeClosesNoWindow) {
    struct Case {
        const char* command;
        const char* window;
        // Both functions are given or both are left empty: the loop tests only this one before it
        // calls the two.
        std::function<void(QWidget&)> pending; // leaves something for Escape to end; empty: nothing
        std::function<void(QWidget&)> ended;   // checks that Escape ended it
    };
    // Returns a function for the named edit. The name is captured as a pointer, which stays valid
    // because the callers pass string literals.
    const auto incompleteMask = [](const char* edit) {
        return [edit](QWidget& w) {
            auto* mask = child<MaskedEdit>(w, edit);
            mask->setFocus();
            QTest::keyClick(mask, Qt::Key_Home);
            QTest::keyClicks(mask, QStringLiteral("1"));
        };
    };
    const auto maskReverted = [](const char* edit) {
        return [edit](QWidget& w) { EXPECT_FALSE(child<MaskedEdit>(w, edit)->isModified()); };
    };
    // Row 1, column 2 is the description "Abono". A failed ASSERT in here leaves only the lambda,
    // not the test that called it.
    const auto cellTyped = [](QWidget& w) {
        clickRow(w, "Lista", 1, 2);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        QTest::keyClicks(cell, QStringLiteral("xyz"));
    };
    // The typed "xyz" must be gone from the cell, and the data source must be back in browse
    // state, with no edit left open.
    const auto cellEnded = [](QWidget& w) {
        EXPECT_EQ(column(w, "Lista", 2).value(1), QStringLiteral("Abono"));
        EXPECT_EQ(child<TDBGrid>(w, "Lista")->DataSource()->State(), TDataSetState::dsBrowse);
    };
    // The focus is moved to the grid after the insertion, since a click on the navigator need not
    // leave it there and Escape is sent to the focused control.
    const auto productInserted = [](QWidget& w) {
        click(w, "BotonNuevoProducto");
        QTest::mouseClick(child<TDBNavigator>(w, "DBNavigator1")->button(nbInsert), Qt::LeftButton);
        child<TDBGrid>(w, "DBGrid1")->setFocus();
        QApplication::processEvents();
    };
    // Only the two stored products may remain, in name order, so an inserted row that survived
    // Escape would show up here.
    const auto productAbandoned = [](QWidget& w) {
        EXPECT_EQ(column(w, "DBGrid1"), (QStringList{QStringLiteral("avena"), QStringLiteral("Trigo")}));
    };
    const auto dropDownOpen = [](QWidget& w) {
        auto* box = child<QComboBox>(w, "ClaseGrafico");
        box->setFocus();
        box->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(box->view()->isVisible());
        // The list of the drop-down gets the focus, as it has when a user opens it.
        box->view()->setFocus();
    };
    const auto dropDownClosed = [](QWidget& w) {
        EXPECT_FALSE(child<QComboBox>(w, "ClaseGrafico")->view()->isVisible());
    };
    const Case cases[] = {
        {"Acercade1", "FAcercaDe", {}, {}},
        {"OpcionIngresoProductos", "IngresoProductos", incompleteMask("Fecha"), maskReverted("Fecha")},
        {"OpcionIngresoProductos", "IngresoProductos", productInserted, productAbandoned},
        {"OpcionVentaProductos", "VentaProducto", incompleteMask("Fecha"), maskReverted("Fecha")},
        {"OpcionOtrosIngresos", "OIngresos", incompleteMask("Fecha"), maskReverted("Fecha")},
        {"Gastos2", "Gastos", incompleteMask("Fecha"), maskReverted("Fecha")},
        {"ModificarApuntes1", "Modificar", cellTyped, cellEnded},
        {"Movimientosentrefechas1", "InformeMovi", incompleteMask("MovimientosAnio"),
         maskReverted("MovimientosAnio")},
        {"Ingresosentrefechas1", "InformeIng", incompleteMask("FechaHasta"), maskReverted("FechaHasta")},
        {"Gastosentrefechas2", "InformeGas", incompleteMask("FechaDesde"), maskReverted("FechaDesde")},
        {"ProductosenunAo2", "InformeProd", incompleteMask("Anyo"), maskReverted("Anyo")},
        {"Ingresos2", "GraficoIngresos", dropDownOpen, dropDownClosed},
        {"IngresoporProductos1", "GraficoProductos", {}, {}},
        {"Gastos3", "GraficoGastos", {}, {}},
    };
    // Both files are joined into one string; comparing it at the end shows that no window wrote
    // anything along the way.
    const std::string files = read("Movimientos.DATA") + read("Productos.DATA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        ASSERT_TRUE(shownWindow.isVisible());
        if (c.pending) {
            c.pending(shownWindow);
            escape(shownWindow);
            EXPECT_TRUE(shownWindow.isVisible());
            c.ended(shownWindow);
        }
        // Two more presses with nothing pending: the first Escape may have had something to end,
        // these have not, and the window must still stay.
        escape(shownWindow);
        escape(shownWindow);
        EXPECT_TRUE(shownWindow.isVisible());
        // Closes the window without accepting, so the next case starts from the main window.
        // IngresoProductos needs this, as it is opened twice in succession.
        static_cast<QDialog&>(shownWindow).reject();
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Movimientos.DATA") + read("Productos.DATA"), files);
    EXPECT_EQ(previews, 0);
}

// An incomplete masked entry is refused before any button of its window acts, however the button is
// pressed; Escape reverts the entry, and then "Cancelar" closes.
TEST_F(ProgramKeys, IncompleteMaskRefusesEveryButtonUntilEscape) {
    struct Case {
        const char* command;
        const char* window;
        const char* mask;
        const char* accept;
        // Kept per window because the control names differ: in InformeIng and InformeGas the
        // cancel button is "Button2".
        const char* cancel;
    };
    const Case cases[] = {
        {"Movimientosentrefechas1", "InformeMovi", "MovimientosAnio", "BotonAceptar", "BotonCancelar"},
        {"Ingresosentrefechas1", "InformeIng", "FechaDesde", "BotonAceptar", "Button2"},
        {"Gastosentrefechas2", "InformeGas", "FechaHasta", "BotonAceptar", "Button2"},
        {"ProductosenunAo2", "InformeProd", "Anyo", "BotonAceptar", "BotonCancelar"},
        {"Gastos2", "Gastos", "Fecha", "Button1", "BotonCancelar"},
        {"OpcionOtrosIngresos", "OIngresos", "Fecha", "Button1", "BotonCancelar"},
        {"OpcionIngresoProductos", "IngresoProductos", "Fecha", "BotonAceptar", "BotonCancelar"},
        {"OpcionVentaProductos", "VentaProducto", "Fecha", "BotonAceptar", "BotonCancelar"},
    };
    // The value is printed in the trace of a failing case: 0 is the quick click, 1 is Tab then
    // Space, 2 is the click on the cancel button.
    enum class Press { QuickClick, TabThenSpace, ClickCancelar };
    const std::string movements = read("Movimientos.DATA");
    for (const Case& c : cases) {
        for (const Press press : {Press::QuickClick, Press::TabThenSpace, Press::ClickCancelar}) {
            SCOPED_TRACE(std::string(c.window) + " way " + std::to_string(static_cast<int>(press)));
            command(c.command);
            QWidget& shownWindow = window(c.window);
            ASSERT_TRUE(shownWindow.isVisible());
            auto* mask = child<MaskedEdit>(shownWindow, c.mask);
            // Taken before the mask is touched, for comparison with the text that Escape brings
            // back.
            const QString before = mask->text();
            mask->setFocus();
            QTest::keyClick(mask, Qt::Key_End);
            QTest::keyClick(mask, Qt::Key_Backspace); // the year loses its last digit: "20 " is incomplete
            ASSERT_FALSE(mask->isComplete());
            auto* button =
                child<QAbstractButton>(shownWindow, press == Press::ClickCancelar ? c.cancel : c.accept);
            if (press == Press::TabThenSpace) {
                // The focus leaves the mask here and Space follows before events are processed, so
                // the button gets its key while the incomplete entry is still unanswered.
                button->setFocus(Qt::TabFocusReason); // as Tab would move it, the refusal still to come
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                // Press and release with nothing in between, as a quick click arrives.
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QApplication::processEvents();
            // Exactly one message: neither the loss of focus nor the press on the button may add a
            // second one.
            EXPECT_EQ(messages.messages.size(), 1u);
            if (!messages.messages.empty()) {
                EXPECT_EQ(messages.messages[0].text, invalidInput);
            }
            EXPECT_TRUE(shownWindow.isVisible());
            // The refusal has to bring the keyboard back to the entry at fault, whichever control
            // was pressed.
            EXPECT_EQ(QApplication::focusWidget(), mask);
            // A button whose press was interrupted by the message must not stay drawn as pressed.
            EXPECT_FALSE(button->isDown());
            EXPECT_EQ(previews, 0);
            EXPECT_EQ(read("Movimientos.DATA"), movements);
            // Emptied so that the later check of shown() sees only what Escape and the cancel
            // button bring up.
            messages.messages.clear();

            // Escape gives back the entry as it was; now "Cancelar" closes.
            QTest::keyClick(mask, Qt::Key_Escape);
            EXPECT_EQ(mask->text(), before);
            EXPECT_TRUE(shownWindow.isVisible());
            click(shownWindow, c.cancel);
            QApplication::processEvents();
            EXPECT_FALSE(shownWindow.isVisible());
            EXPECT_EQ(shown(), std::vector<std::string>{});
            // Reached with a visible window only if cancelling failed; the next round still needs
            // it closed.
            if (shownWindow.isVisible())
                static_cast<QDialog&>(shownWindow).reject();
        }
    }
    EXPECT_EQ(previews, 0);
}

// The program of ProgramKeys, driven from the keyboard and closed by the window manager.
class ProgramInput : public ProgramKeys {
protected:
    // The close box or Alt+F4: the window manager asks the window to close.
    static void windowManagerClose(QWidget& window) {
        // The native window exists only once the widget has been shown, and the request is
        // addressed to it.
        ASSERT_NE(window.windowHandle(), nullptr);
        QCloseEvent request;
        // Sent to the QWindow, where the platform delivers such requests, instead of calling
        // close() on the widget. sendEvent returns after delivery, so the event can live on the
        // stack.
        QCoreApplication::sendEvent(window.windowHandle(), &request);
        QApplication::processEvents();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Without a focused control there is nowhere to send the key. The assertion ends this
        // helper only; the calling test goes on and fails in its later checks.
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key, modifiers);
        QApplication::processEvents();
    }
    static void typeKeys(const char* keys) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), QString::fromLatin1(keys));
    }
    // Tab until the named control has the focus, at most `steps` presses; the names passed on the way.
    static QStringList tabTo(const char* name, int steps = 12) {
        QStringList passed;
        for (int i = 0; i < steps && focusedName() != QLatin1String(name); ++i) {
            press(Qt::Key_Tab);
            passed << focusedName();
        }
        return passed;
    }
    // The control with the focus, by its object name (a grid's cell editor by its grid's).
    static QString focusedName() {
        for (QWidget* w = focused(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        return {};
    }
};

// ---- Numbers are recorded as typed, or not at all -------------------------------------------------

struct AmountCase {
    const char* command;
    const char* window;
    const char* box;
    // Typed in the Spanish form, with a point between thousands and a comma before decimals:
    // "1.249,97" is recorded as 1249.97 and "2.000,000" as 2000.
    const char* typed;
    const char* accept;
    std::string recorded; // the new last line of the file; empty: nothing is recorded
    // The name the message shows between « and », which can differ from the control's: the box
    // "Precio" of the sale window is called "Precio Unidad".
    const char* boxName;
};

TEST_F(ProgramInput, AnAmountIsRecordedAsTypedOrNotAtAll) {
    const AmountCase cases[] = {
        {"Gastos2", "Gastos", "Precio", "1.249,97", "Button1", R"("G","","0","0","0","1249.97")", "Precio"},
        {"Gastos2", "Gastos", "Precio", "1249,97", "Button1", R"("G","","0","0","0","1249.97")", "Precio"},
        {"OpcionOtrosIngresos", "OIngresos", "Precio", "2.000,000", "Button1", R"("O","","0","0","0","2000")",
         "Precio"},
        {"Gastos2", "Gastos", "Precio", "1.24,997", "Button1", "", "Precio"},
        {"Gastos2", "Gastos", "Precio", "1,2499", "Button1", "", "Precio"},
        {"OpcionVentaProductos", "VentaProducto", "Precio", "12.5", "BotonAceptar", "", "Precio Unidad"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.typed);
        // Read again for each case, because the accepted amounts before it have already added
        // lines to the file.
        const std::string before = read("Movimientos.DATA");
        command(c.command);
        QWidget& shownWindow = window(c.window);
        typeDate(shownWindow, "05062025");
        typeNumber(shownWindow, c.box, c.typed);
        click(shownWindow, c.accept);
        if (c.recorded.empty()) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_TRUE(
                messages.messages[0].text.contains(QStringLiteral("«%1»").arg(QLatin1String(c.boxName))))
                << messages.messages[0].text.toStdString();
            EXPECT_TRUE(messages.messages[0].text.contains(QLatin1String(c.typed)));
            // Besides the message, the box itself must be marked as wrong, and the window must
            // stay open with nothing written.
            EXPECT_TRUE(child<TCurrencyEdit>(shownWindow, c.box)->isShownWrong());
            EXPECT_TRUE(shownWindow.isVisible());
            EXPECT_EQ(read("Movimientos.DATA"), before);
            static_cast<QDialog&>(shownWindow).reject();
        } else {
            EXPECT_EQ(shown(), std::vector<std::string>{});
            EXPECT_FALSE(shownWindow.isVisible());
            const std::string file = read("Movimientos.DATA");
            // The recorded text continues the typed date 05/06/2025. The line break right after
            // it, with no comma between, means that the entry is the last one in the file.
            EXPECT_NE(file.find("\"05/06/2025\"," + c.recorded + "\r\n"), std::string::npos) << file;
        }
        messages.messages.clear();
    }
}

// Under es_MX the window reads the locale's own form, "1,234.56", where the Spanish comma was assumed.
TEST_F(EntryWindows, UnderMexicanSettingsAnAmountIsReadTheMexicanWay) {
    const QByteArray previous = qgetenv("LC_ALL");
    qputenv("LC_ALL", "es_MX.UTF-8");
    // The variable holds es_MX only while the window is built and is put back at once. The amount
    // typed later must still be read that way, so the window has to take its number format at
    // construction.
    TGastos window(keeper);
    qputenv("LC_ALL", previous);
    window.FormCreate();
    open(window);
    typeDate(window, "05062025");
    typeNumber(window, "Precio", "1,234.56");
    click(window, "Button1");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    // The comma counts as a thousands separator and the point as the decimal one, so "1,234.56" is
    // stored as 1234.56. It is the only movement in the file.
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/06/2025\",\"G\",\"\",\"0\",\"0\",\"0\",\"1234.56\""}));
}

// ---- Title bars and close requests ----------------------------------------------------------------

TEST_F(ProgramInput, EachWindowHasTheTitleBarButtonsItIsDesignedWith) {
    // Every title-bar hint the test looks at. Masking with it drops the other flags, such as the
    // window type, from the comparison.
    const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowContextHelpButtonHint;
    const Qt::WindowFlags systemMenu = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const struct {
        const char* window;
        Qt::WindowFlags expected;
    } cases[] = {
        {"IngresoProductos", systemMenu},
        {"VentaProducto", systemMenu},
        {"OIngresos", systemMenu},
        {"Gastos", systemMenu},
        {"Modificar", {}},
        {"InformeMovi", systemMenu},
        {"InformeIng", systemMenu},
        {"InformeGas", systemMenu},
        {"InformeProd", {}},
    };
    for (const auto& c : cases) {
        // The flags are read from the windows as they were created; none of them has to be opened
        // for this.
        const Qt::WindowFlags flags = window(c.window).windowFlags();
        EXPECT_EQ(flags & buttons, c.expected) << c.window;
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << c.window << ": the toolkit would add its own buttons";
    }
}

// A close request from the window manager, with input pending in each window: the windows without
// title-bar buttons refuse it and keep the edits; the others close as "Cancelar" does, write nothing
// and show the typed input again at the next opening.
TEST_F(ProgramInput, AWindowManagerCloseNeverDiscardsPendingInput) {
    struct Case {
        const char* command;
        const char* window;
        std::function<void(QWidget&)> typeInput;
        std::function<void(QWidget&)> inputKept;
        // True for the windows that must stay visible after the close request, false for those
        // that close and are opened again to look at their input.
        bool refused;
    };
    const auto typedDate = [](QWidget& w) { typeDate(w, "05062025"); };
    const auto dateKept = [](QWidget& w) {
        EXPECT_EQ(child<MaskedEdit>(w, "Fecha")->text(), QStringLiteral("05/06/2025"));
    };
    const auto typedAmount = [](QWidget& w) {
        typeDate(w, "05062025");
        // No key or click follows, so the number is still raw text in the box when the close
        // request arrives.
        typeNumber(w, "Precio", "12,5"); // still in the box, not yet taken
    };
    const auto amountKept = [](QWidget& w) {
        EXPECT_EQ(child<MaskedEdit>(w, "Fecha")->text(), QStringLiteral("05/06/2025"));
        EXPECT_EQ(child<TCurrencyEdit>(w, "Precio")->value(), 12.5);
    };
    // The whole cell is selected first, so the typing replaces "Abono" instead of adding to it.
    const auto typedCell = [](QWidget& w) {
        clickRow(w, "Lista", 1, 2);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("Abono NPK"));
    };
    // Looks at the focused editor and not at the table: the edit must still be open, with its
    // text, after the refusal. This works because the editing window is never reopened in between.
    const auto cellKept = [](QWidget&) {
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QStringLiteral("Abono NPK"));
    };
    // Four digits typed from the start position overwrite the whole year, so the entry is complete
    // and the mask has no reason to object.
    const auto typedYear = [](const char* edit) {
        return [edit](QWidget& w) {
            auto* year = child<MaskedEdit>(w, edit);
            year->setFocus();
            QTest::keyClick(year, Qt::Key_Home);
            QTest::keyClicks(year, QStringLiteral("2023"));
        };
    };
    const auto yearKept = [](const char* edit) {
        return [edit](QWidget& w) { EXPECT_EQ(child<MaskedEdit>(w, edit)->text(), QStringLiteral("2023")); };
    };
    const Case cases[] = {
        {"OpcionIngresoProductos", "IngresoProductos", typedDate, dateKept, false},
        {"OpcionVentaProductos", "VentaProducto", typedAmount, amountKept, false},
        {"OpcionOtrosIngresos", "OIngresos", typedAmount, amountKept, false},
        {"Gastos2", "Gastos", typedAmount, amountKept, false},
        {"ModificarApuntes1", "Modificar", typedCell, cellKept, true},
        {"Movimientosentrefechas1", "InformeMovi", typedYear("MovimientosAnio"), yearKept("MovimientosAnio"),
         false},
        {"ProductosenunAo2", "InformeProd", typedYear("Anyo"), yearKept("Anyo"), true},
    };
    const std::string files = read("Movimientos.DATA") + read("Productos.DATA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        c.typeInput(shownWindow);
        windowManagerClose(shownWindow);
        EXPECT_EQ(shownWindow.isVisible(), c.refused);
        // A window that closed is opened again with the same command, and the input is then looked
        // for in it. A window that refused is still open and is checked as it stands.
        if (!c.refused)
            command(c.command);
        ASSERT_TRUE(shownWindow.isVisible());
        c.inputKept(shownWindow);
        static_cast<QDialog&>(shownWindow).reject();
        EXPECT_FALSE(shownWindow.isVisible()) << "its own button still closes it";
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
    // Neither the close requests nor the reopenings may have changed a byte of the two files.
    EXPECT_EQ(read("Movimientos.DATA") + read("Productos.DATA"), files);
    EXPECT_EQ(previews, 0);
}

// ---- The keyboard alone ---------------------------------------------------------------------------

// Each entry window, from its first control, walked with Tab (Ctrl+Tab out of a grid that walks its
// cells with Tab) and filled in from the keyboard; Enter on the focused "Aceptar" records the entry.
TEST_F(ProgramInput, TheKeyboardAloneWalksEachWindowAndRecordsAnEntry) {
    struct Case {
        const char* command;
        const char* window;
        std::function<void()> walkAndFill; // ends with the focus on the window's "Aceptar"
        std::string recorded;              // a line the file then holds
    };
    // Shared by the expense and other-income windows, whose controls have the same names. Each
    // tabTo expects a single name, which fixes the order Fecha, Descripcion, Precio, Button1 with
    // no stop in between.
    const auto fillOtherMovement = [] {
        EXPECT_EQ(focusedName(), QStringLiteral("Fecha"));
        press(Qt::Key_Home);
        typeKeys("05062025");
        EXPECT_EQ(tabTo("Descripcion"), QStringList{QStringLiteral("Descripcion")});
        typeKeys("Semillas");
        EXPECT_EQ(tabTo("Precio"), QStringList{QStringLiteral("Precio")});
        typeKeys("1.249,97");
        EXPECT_EQ(tabTo("Button1"), QStringList{QStringLiteral("Button1")});
    };
    const Case cases[] = {
        {"Gastos2", "Gastos", fillOtherMovement, R"("05/06/2025","G","Semillas","0","0","0","1249.97")"},
        {"OpcionOtrosIngresos", "OIngresos", fillOtherMovement,
         R"("05/06/2025","O","Semillas","0","0","0","1249.97")"},
        {"OpcionVentaProductos", "VentaProducto",
         [] {
             EXPECT_EQ(focusedName(), QStringLiteral("Lista"));
             // Tab leaves the list, and Shift+Tab and Ctrl+Tab come and go the same way.
             EXPECT_EQ(tabTo("Fecha"), QStringList{QStringLiteral("Fecha")});
             press(Qt::Key_Backtab, Qt::ShiftModifier);
             EXPECT_EQ(focusedName(), QStringLiteral("Lista"));
             press(Qt::Key_Tab, Qt::ControlModifier);
             EXPECT_EQ(focusedName(), QStringLiteral("Fecha"));
             press(Qt::Key_Home);
             typeKeys("05062025");
             EXPECT_EQ(tabTo("Unidades"), QStringList{QStringLiteral("Unidades")});
             // Two units at 1,5 give the recorded total of 3, the last column of the expected
             // line.
             typeKeys("2");
             EXPECT_EQ(tabTo("Precio"), QStringList{QStringLiteral("Precio")});
             typeKeys("1,5");
             EXPECT_EQ(tabTo("BotonAceptar"), QStringList{QStringLiteral("BotonAceptar")});
         },
         R"("05/06/2025","V","Patatas","0","2","1.5","3")"},
        {"OpcionIngresoProductos", "IngresoProductos",
         [] {
             EXPECT_EQ(focusedName(), QStringLiteral("Producto"));
             // Plain Tab would move through the cells of this grid, so Ctrl+Tab is used to leave
             // it for the date.
             press(Qt::Key_Tab, Qt::ControlModifier);
             EXPECT_EQ(focusedName(), QStringLiteral("Fecha"));
             press(Qt::Key_Home);
             typeKeys("05062025");
             EXPECT_EQ(tabTo("Unidades"), QStringList{QStringLiteral("Unidades")});
             typeKeys("3");
             // Here the walk has one stop on the way: the new-product button comes before the
             // accept button, so two names are expected.
             EXPECT_EQ(tabTo("BotonAceptar"),
                       (QStringList{QStringLiteral("BotonNuevoProducto"), QStringLiteral("BotonAceptar")}));
         },
         R"("05/06/2025","I","Trigo","3","0","0","0")"},
        {"ModificarApuntes1", "Modificar",
         [] {
             EXPECT_EQ(focusedName(), QStringLiteral("Lista"));
             // Moves from the first movement to the second, the expense of 02/01/2024 whose
             // description is then replaced.
             press(Qt::Key_Down);
             press(Qt::Key_Tab); // Fecha
             press(Qt::Key_Tab); // Descripción
             auto* cell = qobject_cast<QLineEdit*>(focused());
             ASSERT_NE(cell, nullptr);
             cell->selectAll();
             typeKeys("Abono NPK");
             press(Qt::Key_Tab, Qt::ControlModifier);
             EXPECT_EQ(focusedName(), QStringLiteral("BotonAceptar"));
         },
         R"("02/01/2024","G","Abono NPK","0","0","0","30")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        command(c.command);
        QWidget& shownWindow = window(c.window);
        c.walkAndFill();
        // Goes to the focused control, which walkAndFill has left as the accept button. If the
        // walk ended elsewhere, the entry would not be recorded and the checks below would fail.
        press(Qt::Key_Return);
        EXPECT_EQ(shown(), std::vector<std::string>{});
        EXPECT_FALSE(shownWindow.isVisible());
        const std::string file = read("Movimientos.DATA");
        // The file is not reset between cases and grows with each entry, so the line is searched
        // for instead of comparing the whole content.
        EXPECT_NE(file.find(c.recorded), std::string::npos) << file;
        messages.messages.clear();
    }
}

// Enter on a focused button presses it in the report dialogs too, and Enter in an edit presses nothing.
TEST_F(ProgramInput, EnterPressesTheFocusedButtonOfAReportDialog) {
    command("Movimientosentrefechas1");
    QWidget& dialog = window("InformeMovi");
    auto* year = child<MaskedEdit>(dialog, "MovimientosAnio");
    year->setFocus();
    // The focus is in the edit, so Enter must neither trigger the accept button as a default nor
    // close the dialog.
    press(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(tabTo("BotonAceptar"), QStringList{QStringLiteral("BotonAceptar")});
    // The keypad's Enter is a different key code from Return in Qt, so this covers the second of
    // the two.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(previews, 1);

    command("Movimientosentrefechas1");
    // With the focus on the cancel button Enter must press that one: the dialog closes and the
    // count of previews stays at 1.
    child<QWidget>(dialog, "BotonCancelar")->setFocus();
    press(Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(previews, 1);
}

// F1 does what "Ayuda" does, in the main window and in a window open over it.
TEST_F(ProgramInput, F1OpensTheHelpFileAsAyudaDoes) {
    // Records what would be handed to the desktop to open, so the test can compare the targets.
    OpenerRecorder desktop;
    command("Ayuda1");
    ASSERT_EQ(desktop.targets.size(), 1u);
    // The target opened by the menu command is the reference for the two F1 presses.
    const QUrl help = desktop.targets[0];
    EXPECT_TRUE(help.toLocalFile().endsWith(QStringLiteral("/Zalvo.chm")));

    QTest::keyClick(mainWindow.get(), Qt::Key_F1);
    command("Gastos2");
    child<QWidget>(window("Gastos"), "Precio")->setFocus();
    press(Qt::Key_F1);
    // One target from the menu, one from F1 in the main window and one from F1 in the amount box
    // of the expense window, all equal and none opened twice.
    EXPECT_EQ(desktop.targets, (std::vector<QUrl>{help, help, help}));
    EXPECT_TRUE(window("Gastos").isVisible());
}

// ---- The editing window says at once what it cannot save -------------------------------------------

TEST_F(ProgramInput, TheEditingWindowSaysAtOpeningThatTheFileIsCut) {
    // The second movement stops inside its description, with the quotation mark still open and the
    // remaining columns absent. It is written before the command, since the window must report it
    // on opening.
    write("Movimientos.DATA", header + intake + ",\r\n" + R"("02/01/2024","G","Abo)");
    command("ModificarApuntes1");
    ASSERT_EQ(shown().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the rest of its wording free.
    EXPECT_EQ(shown()[0].rfind("error: El archivo Movimientos.DATA está cortado", 0), 0u) << shown()[0];
    EXPECT_TRUE(window("Modificar").isVisible());
}

} // namespace
