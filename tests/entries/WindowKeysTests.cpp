#include "tests/entries/EntryWindowTesting.h"

#include "reports/ui/ReportPreview.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace entry_testing;

const QString invalidInput =
    QStringLiteral("Valor de entrada inválido.  Presione <ESC> para cancelar los cambios");

// The program with a few movements and products; a report preview that would open is only counted.
class ProgramKeys : public ProgramRun {
protected:
    int previews = 0;
    void beforeStartUp() override {
        write("Movimientos.DATA", movementFile({intake, expense, income}));
        write("Productos.DATA", productFile({"\"Trigo\",\"K\"", "\"avena\",\"U\""}));
        ReportPreview::replaceShownHook([this](ReportPreview&) { ++previews; });
    }
    void TearDown() override {
        ReportPreview::replaceShownHook({});
        ProgramRun::TearDown();
    }
    // Escape where the keyboard is: an open drop-down, else the focused control of the window.
    static void escape(QWidget& window) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) {
            QWidget* focus = QApplication::focusWidget();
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
        std::function<void(QWidget&)> pending; // leaves something for Escape to end; empty: nothing
        std::function<void(QWidget&)> ended;   // checks that Escape ended it
    };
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
    const auto cellTyped = [](QWidget& w) {
        clickRow(w, "Lista", 1, 2);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        QTest::keyClicks(cell, QStringLiteral("xyz"));
    };
    const auto cellEnded = [](QWidget& w) {
        EXPECT_EQ(column(w, "Lista", 2).value(1), QStringLiteral("Abono"));
        EXPECT_EQ(child<TDBGrid>(w, "Lista")->DataSource()->State(), TDataSetState::dsBrowse);
    };
    const auto productInserted = [](QWidget& w) {
        click(w, "BotonNuevoProducto");
        QTest::mouseClick(child<TDBNavigator>(w, "DBNavigator1")->button(nbInsert), Qt::LeftButton);
        child<TDBGrid>(w, "DBGrid1")->setFocus();
        QApplication::processEvents();
    };
    const auto productAbandoned = [](QWidget& w) {
        EXPECT_EQ(column(w, "DBGrid1"), (QStringList{QStringLiteral("avena"), QStringLiteral("Trigo")}));
    };
    const auto dropDownOpen = [](QWidget& w) {
        auto* box = child<QComboBox>(w, "ClaseGrafico");
        box->setFocus();
        box->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(box->view()->isVisible());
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
        escape(shownWindow);
        escape(shownWindow);
        EXPECT_TRUE(shownWindow.isVisible());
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
    enum class Press { QuickClick, TabThenSpace, ClickCancelar };
    const std::string movements = read("Movimientos.DATA");
    for (const Case& c : cases) {
        for (const Press press : {Press::QuickClick, Press::TabThenSpace, Press::ClickCancelar}) {
            SCOPED_TRACE(std::string(c.window) + " way " + std::to_string(static_cast<int>(press)));
            command(c.command);
            QWidget& shownWindow = window(c.window);
            ASSERT_TRUE(shownWindow.isVisible());
            auto* mask = child<MaskedEdit>(shownWindow, c.mask);
            const QString before = mask->text();
            mask->setFocus();
            QTest::keyClick(mask, Qt::Key_End);
            QTest::keyClick(mask, Qt::Key_Backspace); // the year loses its last digit: "20 " is incomplete
            ASSERT_FALSE(mask->isComplete());
            auto* button =
                child<QAbstractButton>(shownWindow, press == Press::ClickCancelar ? c.cancel : c.accept);
            if (press == Press::TabThenSpace) {
                button->setFocus(Qt::TabFocusReason); // as Tab would move it, the refusal still to come
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                // Press and release with nothing in between, as a quick click arrives.
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QApplication::processEvents();
            EXPECT_EQ(messages.messages.size(), 1u);
            if (!messages.messages.empty()) {
                EXPECT_EQ(messages.messages[0].text, invalidInput);
            }
            EXPECT_TRUE(shownWindow.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), mask);
            EXPECT_FALSE(button->isDown());
            EXPECT_EQ(previews, 0);
            EXPECT_EQ(read("Movimientos.DATA"), movements);
            messages.messages.clear();

            // Escape gives back the entry as it was; now "Cancelar" closes.
            QTest::keyClick(mask, Qt::Key_Escape);
            EXPECT_EQ(mask->text(), before);
            EXPECT_TRUE(shownWindow.isVisible());
            click(shownWindow, c.cancel);
            QApplication::processEvents();
            EXPECT_FALSE(shownWindow.isVisible());
            EXPECT_EQ(shown(), std::vector<std::string>{});
            if (shownWindow.isVisible())
                static_cast<QDialog&>(shownWindow).reject();
        }
    }
    EXPECT_EQ(previews, 0);
}

} // namespace
