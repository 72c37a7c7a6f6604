/*
 * Drives the three chart windows through keystrokes, clicks and direct calls, and checks what
 * their child widgets then show. The fixture makes a scratch folder the current one, puts the data
 * files a test needs there before the window reads them, and collects error messages in a list
 * instead of showing them. Widgets are found by object name. Results are read from the chart's
 * bars and from the year table it is bound to, while an observer on that table counts how often
 * the totals were computed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <memory>

#include "ChartTestSupport.h"
#include "charts/ui/TDBChart.h"
#include "charts/ui/UGraficoGastos.h"
#include "charts/ui/UGraficoIngresos.h"
#include "charts/ui/UGraficoProductos.h"
#include "charts/ui/YearEdit.h"
#include "widgets/MessageBox.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDataSource.h"

namespace {

template <class T> T* child(QWidget& window, const char* objectName) {
    T* found = window.findChild<T*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
}
TDBChart* chart(QWidget& window) {
    return child<TDBChart>(window, "Grafico");
}
// The year table the chart is bound to.
TMemTable& yearTable(QWidget& window) {
    return *chart(window)->table();
}

// Counts computations: each one opens the year table again after emptying it.
class ComputationCounter : public TableObserver {
public:
    // The observer holds a reference to the table and unregisters in its destructor, so declare it
    // after the window: it is then destroyed first, while the table still exists.
    explicit ComputationCounter(TMemTable& table) : table_(table) { table_.addObserver(this); }
    ComputationCounter(const ComputationCounter&) = delete;
    ComputationCounter& operator=(const ComputationCounter&) = delete;
    ~ComputationCounter() override { table_.removeObserver(this); }
    void tableChanged(TableEvent event) override {
        // Layout events that arrive while the table is closed are left out, so closing and
        // reopening it in one computation adds 1 and not 2.
        if (event == TableEvent::Layout && table_.Active())
            ++count;
    }
    int count = 0;

private:
    TMemTable& table_;
};

// Each test works in a folder of its own holding the given data files; errors shown are recorded.
class ChartWindows : public testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(folder_.file("")));
        replaceMessagePresenter([this](const Message& message) { messages.push_back(message.text); });
    }
    void TearDown() override {
        replaceMessagePresenter({});
        // The scratch folder is a member and is removed after TearDown; leaving it first matters
        // where the system refuses to delete the current folder.
        std::filesystem::current_path(previousFolder_);
    }
    void useMovements(const char* fixture) {
        std::filesystem::copy_file(chartFixture(fixture), "Movimientos.DATA");
    }
    static void retype(QLineEdit* box, const char* text) {
        // With the old text selected, the first key replaces it and the later ones append, so the
        // box passes through the intermediate texts: "200" raises changes for "2", "20" and "200".
        // An empty text types nothing and leaves the old text selected.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    static void writeProducts() {
        // Trigo (kilograms), avena in units, Cebada with a lower-case "k": in this order in the file.
        std::ofstream("Productos.DATA", std::ios::binary)
            << "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
               "\"NOMBRE=String,40,\"\"NOMBRE\"\",\"\"\"\",40\"\r\n"
               "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n\"@@TABLEDEF END@@\"\r\n"
               "\"NOMBRE\",\"TIPO\",\r\n\"Trigo\",\"K\",\r\n\"Avena\",\"U\",\r\n\"Cebada\",\"k\"\r\n";
    }

    ScratchFolder folder_;
    std::filesystem::path previousFolder_;
    QStringList messages;
};

TEST_F(ChartWindows, ExpenseWindowComputesAtCreationAndAtEveryOpening) {
    useMovements("mixed");
    TGraficoGastos window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("GraficoGastos"));
    EXPECT_EQ(window.size(), QSize(688, 474));
    window.FormCreate();
    EXPECT_EQ(yearTableText(yearTable(window)),
              readText(std::string(ZALVO_CHART_FIXTURES) + "/mixed/expected/gastos.txt"));
    // The starting years are 2000 to 2009, so a bar's index is its year less 2000: index 5 is
    // 2005.
    ASSERT_EQ(chart(window)->bars().size(), 10u);
    EXPECT_EQ(chart(window)->bars()[5].label, QStringLiteral("2005"));
    EXPECT_EQ(chart(window)->bars()[5].value, 99.99);

    // With the file gone, a value of 0 after show() proves that opening computed again; bars left
    // from FormCreate would still show 99.99.
    std::filesystem::remove("Movimientos.DATA");
    ComputationCounter computations(yearTable(window));
    window.show();
    EXPECT_EQ(computations.count, 1);
    EXPECT_EQ(chart(window)->bars()[5].value, 0);
}

TEST_F(ChartWindows, FourthDigitCouplesTheBoxesAndComputesTwice) {
    useMovements("mixed");
    TGraficoGastos window;
    window.show();
    ComputationCounter computations(yearTable(window));
    retype(child<YearEdit>(window, "AnioDesde"), "200");
    EXPECT_EQ(child<YearEdit>(window, "AnioHasta")->text(), QStringLiteral("209"));
    // On the way to "200" the end box went through 11, 29 and 209, and no text of either box
    // reached four digits, so nothing was computed.
    EXPECT_EQ(computations.count, 0);
    QTest::keyClicks(child<YearEdit>(window, "AnioDesde"), QStringLiteral("5"));
    EXPECT_EQ(child<YearEdit>(window, "AnioHasta")->text(), QStringLiteral("2014"));
    // The start box writes 2014 into the end box, whose own change handler computes first; then
    // the start box's handler computes, which makes two for one keystroke.
    EXPECT_EQ(computations.count, 2);
    EXPECT_EQ(chart(window)->bars().front().label, QStringLiteral("2005"));
    EXPECT_EQ(chart(window)->bars().front().value, 99.99);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ChartWindows, FailedComputationShowsTheRowsCompletedAndStopsTheKeystroke) {
    useMovements("mixed");
    TGraficoGastos window;
    window.show();
    retype(child<YearEdit>(window, "AnioDesde"), "999");
    // Typing "999" has already put 1008 into the end box and computed once for it, so counting
    // starts after that.
    ComputationCounter computations(yearTable(window));
    QTest::keyClicks(child<YearEdit>(window, "AnioDesde"), QStringLiteral("5"));
    EXPECT_EQ(child<YearEdit>(window, "AnioHasta")->text(), QStringLiteral("10004"));
    EXPECT_EQ(computations.count, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("'01/01/10000' no es una fecha válida")});
    // The rows for 9995 to 9999 were posted before 01/01/10000 failed, and the exception kept the
    // second computation from running.
    EXPECT_EQ(chart(window)->bars().size(), 5u);
}

TEST_F(ChartWindows, LetterInAYearBoxIsRefusedAndTheRestStays) {
    useMovements("mixed");
    TGraficoGastos window;
    window.show();
    // "2" and "20" are coupled normally (end years 11 and 29); the "x" fails in the conversion,
    // before the end box is written.
    retype(child<YearEdit>(window, "AnioDesde"), "20x");
    EXPECT_EQ(messages.back(), QStringLiteral("'20x' no es un valor entero válido"));
    EXPECT_EQ(child<YearEdit>(window, "AnioHasta")->text(), QStringLiteral("29")); // as "20" left it
    EXPECT_EQ(chart(window)->bars().front().label, QStringLiteral("2000"));
}

TEST_F(ChartWindows, ClassBoxComputesOncePerChange) {
    useMovements("mixed");
    TGraficoIngresos window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Grafico Ingresos"));
    EXPECT_EQ(window.size(), QSize(688, 479));
    window.FormCreate();
    EXPECT_EQ(chart(window)->bars()[3].value, 1234609.8915);

    ComputationCounter computations(yearTable(window));
    child<QComboBox>(window, "ClaseGrafico")->setCurrentIndex(1); // picking "Ventas" from the list
    EXPECT_EQ(computations.count, 1);
    EXPECT_EQ(chart(window)->bars()[5].value, 2400);

    child<QComboBox>(window, "ClaseGrafico")->lineEdit()->setFocus();
    child<QComboBox>(window, "ClaseGrafico")->lineEdit()->selectAll();
    QTest::keyClicks(child<QComboBox>(window, "ClaseGrafico")->lineEdit(), QStringLiteral("Ve"));
    // The box must not complete "Ve" to "Ventas", or the text would name a class and 2005 would
    // have a value again.
    EXPECT_EQ(child<QComboBox>(window, "ClaseGrafico")->currentText(), QStringLiteral("Ve"));
    // "V" and "Ve" are two changes of the text, added to the one from the list. "Ve" is no class,
    // so the last computation counts no movement and 2005 drops from 2400 to 0.
    EXPECT_EQ(computations.count, 3);
    EXPECT_EQ(chart(window)->bars()[5].value, 0);
}

TEST_F(ChartWindows, EmptyYearBoxThenClassChangeKeepsTheBars) {
    useMovements("mixed");
    TGraficoIngresos window;
    window.FormCreate();
    window.show();
    retype(child<YearEdit>(window, "AnioDesde"), "");
    // retype with an empty text sends no key, so clear() is what empties the box.
    child<YearEdit>(window, "AnioDesde")->clear();
    EXPECT_EQ(child<YearEdit>(window, "AnioHasta")->text(), QStringLiteral("2009"));
    child<QComboBox>(window, "ClaseGrafico")->setCurrentIndex(2);
    EXPECT_EQ(messages.back(), QStringLiteral("'' no es un valor entero válido"));
    ASSERT_EQ(chart(window)->bars().size(), 10u);
    // The years are converted before the year table is emptied, so this failure keeps the ten
    // earlier rows, whereas a date that fails midway leaves a partly filled table.
    EXPECT_EQ(chart(window)->bars()[3].value, 1234609.8915);
}

TEST_F(ChartWindows, ProductWindowClickComputesKeyboardOnlyMoves) {
    useMovements("mixed");
    writeProducts();
    TGraficoProductos window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Grafico de Productos por Año"));
    EXPECT_EQ(window.size(), QSize(688, 542));
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("TipoUnidad"));
    window.FormCreate();
    window.show();
    QApplication::processEvents();

    // Sorted ignoring case, with the first product of the file current and charted.
    TMemTable& products = *child<TDataSource>(window, "DataProductos")->DataSet();
    ASSERT_EQ(products.RecordCount(), 3);
    EXPECT_EQ(products.textAt(0, 0).bytes(), "Avena");
    EXPECT_EQ(products.textAt(2, 0).bytes(), "Trigo");
    // The file's order is Trigo, Avena, Cebada; sorting moves Trigo to row 2 and the current
    // record moves with it.
    EXPECT_EQ(products.currentIndex(), 2);
    EXPECT_EQ(chart(window)->bars()[4].value, 100);
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Kilógramos"));

    ComputationCounter computations(yearTable(window));
    child<TDBGrid>(window, "Producto")->setFocus();
    QTest::keyClick(child<TDBGrid>(window, "Producto"), Qt::Key_Up);
    EXPECT_EQ(products.currentIndex(), 1);
    EXPECT_EQ(computations.count, 0);
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Kilógramos"));

    const QRect avena = child<TDBGrid>(window, "Producto")
                            ->visualRect(child<TDBGrid>(window, "Producto")->model()->index(0, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // widget around it.
    QTest::mouseClick(child<TDBGrid>(window, "Producto")->viewport(), Qt::LeftButton, {}, avena.center());
    EXPECT_EQ(products.currentIndex(), 0);
    EXPECT_EQ(computations.count, 1);
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Unidades"));
    EXPECT_EQ(chart(window)->bars()[4].value, 0);
}

TEST_F(ChartWindows, ProductWindowWithoutCatalogue) {
    useMovements("mixed");
    TGraficoProductos window;
    window.FormCreate();
    EXPECT_EQ(child<TDataSource>(window, "DataProductos")->DataSet()->RecordCount(), 0);
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Unidades"));
    EXPECT_EQ(chart(window)->bars()[3].value, 42); // only the intake without DESC counts
}

// Tab walks each window's controls in its designed order and comes back round to the start year.
struct FocusCase {
    const char* name;
    // Must build a ChartWindow, since the test casts the dialog down without a check.
    std::function<std::unique_ptr<QDialog>()> make; // a chart window
    std::function<QWidgetList(ChartWindow&)> order;
};

class ChartWindowFocus : public ChartWindows, public testing::WithParamInterface<FocusCase> {};

TEST_P(ChartWindowFocus, TabFollowsTheDesignedOrder) {
    useMovements("mixed");
    writeProducts();
    const std::unique_ptr<QDialog> dialog = GetParam().make();
    auto* window = static_cast<ChartWindow*>(dialog.get());
    window->show();
    QApplication::setActiveWindow(window);
    // Without an active window the application has no focus widget, so the walk cannot start until
    // activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    child<YearEdit>(*window, "AnioDesde")->setFocus();
    const QWidgetList expected = GetParam().order(*window);
    QStringList visited;
    QStringList designed;
    for (QWidget* widget : expected)
        designed << widget->objectName();
    // The current stop is recorded before Tab is pressed, so n stops take n presses and the last
    // one must land on the start year again: in the expense window the third Tab leaves "Salir"
    // for "AnioDesde".
    for (int step = 0; step < expected.size(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The class box's edit field stands for the box.
        while (focused && focused->objectName().isEmpty())
            focused = focused->parentWidget();
        visited << (focused ? focused->objectName() : QString());
        // The key goes to the widget that really has the focus, such as the class box's edit
        // field, not to the parent whose name was recorded.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, designed);
    EXPECT_EQ(QApplication::focusWidget(), child<YearEdit>(*window, "AnioDesde"));
    EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ChartWindowFocus,
    testing::Values(
        FocusCase{
            "Ingresos", []() -> std::unique_ptr<QDialog> { return std::make_unique<TGraficoIngresos>(); },
            [](ChartWindow& w) {
                return QWidgetList{child<YearEdit>(w, "AnioDesde"), child<YearEdit>(w, "AnioHasta"),
                                   child<QComboBox>(w, "ClaseGrafico"), child<QPushButton>(w, "BotonSalir")};
            }},
        FocusCase{"Gastos", []() -> std::unique_ptr<QDialog> { return std::make_unique<TGraficoGastos>(); },
                  [](ChartWindow& w) {
                      return QWidgetList{child<YearEdit>(w, "AnioDesde"), child<YearEdit>(w, "AnioHasta"),
                                         child<QPushButton>(w, "BotonSalir")};
                  }},
        FocusCase{"Productos",
                  []() -> std::unique_ptr<QDialog> {
                      auto window = std::make_unique<TGraficoProductos>();
                      window->FormCreate();
                      return window;
                  },
                  [](ChartWindow& w) {
                      return QWidgetList{child<YearEdit>(w, "AnioDesde"), child<YearEdit>(w, "AnioHasta"),
                                         child<QPushButton>(w, "BotonSalir"), child<TDBGrid>(w, "Producto")};
                  }}),
    [](const testing::TestParamInfo<FocusCase>& testInfo) { return std::string(testInfo.param.name); });

// "Salir" and the close box only hide the window with the cancel result: nothing is computed or written.
TEST_F(ChartWindows, SalirAndTheCloseBoxOnlyHide) {
    useMovements("mixed");
    const auto before = std::filesystem::last_write_time("Movimientos.DATA");
    TGraficoIngresos window;
    for (bool closeBox : {false, true}) {
        window.show();
        QSignalSpy finished(&window, &QDialog::finished);
        // Created after show(), which computes itself; a new counter in each pass starts from 0.
        ComputationCounter computations(yearTable(window));
        if (closeBox)
            window.close();
        else
            QTest::mouseClick(child<QPushButton>(window, "BotonSalir"), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()) << closeBox;
        ASSERT_EQ(finished.count(), 1) << closeBox;
        EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected) << closeBox;
        EXPECT_EQ(computations.count, 0) << closeBox;
        EXPECT_EQ(chart(window)->bars().size(), 10u) << closeBox;
    }
    EXPECT_EQ(std::filesystem::last_write_time("Movimientos.DATA"), before);
    EXPECT_FALSE(std::filesystem::exists("movtemp.DATA"));
}

// Only a direct call can put the end year below the start year: no bar, but the unit label is still set.
TEST_F(ChartWindows, ProductWindowEndBelowStartShowsNoBarAndSetsTheUnit) {
    useMovements("mixed");
    writeProducts();
    TGraficoProductos window;
    window.FormCreate();
    // FormCreate has already set the label, so it is put back to its design text; otherwise the
    // last check would pass without CalcularGrafico doing anything.
    child<QLabel>(window, "TipoUnidad")->setText(QStringLiteral("TipoUnidad"));
    // With signals on, the coupling would undo this: 2009 in the start box would write 2018 into
    // the end box, and 2000 in the end box would write 1991 into the start box.
    child<YearEdit>(window, "AnioDesde")->blockSignals(true);
    child<YearEdit>(window, "AnioDesde")->setText(QStringLiteral("2009"));
    child<YearEdit>(window, "AnioHasta")->blockSignals(true);
    child<YearEdit>(window, "AnioHasta")->setText(QStringLiteral("2000"));
    window.CalcularGrafico();
    EXPECT_EQ(yearTable(window).RecordCount(), 0);
    EXPECT_TRUE(chart(window)->bars().empty());
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Kilógramos"));
}

// Every control of the three windows where it is designed to stand (client pixels): "Salir" keeps no
// one distance from the chart (440 under the income and expense charts, 512 under the product chart).
TEST_F(ChartWindows, EveryControlStandsWhereDesigned) {
    struct Place {
        const char* name;
        QRect geometry;
    };
    const std::vector<Place> common = {{"Label1", {24, 8, 65, 25}},
                                       {"AnioDesde", {96, 8, 41, 21}},
                                       {"Label2", {176, 8, 65, 25}},
                                       {"AnioHasta", {248, 8, 41, 21}}};
    // Places the bevels from the chart's top: a chart at 48 has them at 40 and 432, one at 112 at
    // 104 and 496. The button's top is passed in separately because its distance from the lower
    // bevel differs, 8 pixels in one case and 16 in the other.
    const auto below = [](int chartTop, int salirTop) {
        return std::vector<Place>{{"Bevel1", {8, chartTop - 8, 673, 2}},
                                  {"Grafico", {8, chartTop, 673, 377}},
                                  {"Bevel2", {8, chartTop + 384, 673, 2}},
                                  {"BotonSalir", {600, salirTop, 83, 25}}};
    };
    const struct {
        std::function<std::unique_ptr<QWidget>()> make;
        QSize client;
        std::vector<Place> own;
    } windows[] = {
        {[] { return std::make_unique<TGraficoIngresos>(); },
         {688, 479},
         {{"ClaseGrafico", {320, 8, 145, 21}}}},
        {[] { return std::make_unique<TGraficoGastos>(); }, {688, 474}, {}},
        {[] { return std::make_unique<TGraficoProductos>(); },
         {688, 542},
         {{"Label3", {328, 8, 65, 25}}, {"Producto", {400, 8, 217, 89}}, {"TipoUnidad", {8, 88, 57, 13}}}},
    };
    for (const auto& w : windows) {
        // The windows are neither shown nor given FormCreate, so size and positions must hold from
        // construction.
        const std::unique_ptr<QWidget> window = w.make();
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->size(), w.client);
        // The product window is told apart by its height of 542; its chart starts 64 pixels lower,
        // which leaves room for the product grid.
        const int chartTop = w.client.height() == 542 ? 112 : 48;
        std::vector<Place> places = common;
        for (const auto& list : {below(chartTop, w.client.height() == 542 ? 512 : 440), w.own})
            places.insert(places.end(), list.begin(), list.end());
        for (const Place& place : places) {
            const auto* control = window->findChild<QWidget*>(QString::fromLatin1(place.name));
            ASSERT_NE(control, nullptr) << place.name;
            EXPECT_EQ(control->geometry(), place.geometry) << place.name;
        }
    }
}

} // namespace
