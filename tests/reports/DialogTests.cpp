/*
 * Drives the four report dialogs as a user would, by filling their fields and clicking
 * BotonAceptar, without a visible screen. The fixture makes a temporary data folder the current
 * directory and installs two hooks, one that records each preview and one that collects messages.
 * A click runs the whole report before it returns, so the tests look at the recorded preview, the
 * report's tables and the files directly afterwards. Hooks and current directory are process-wide
 * state, which is why they are put back after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "reports/ui/ReportPreview.h"
#include "reports/ui/UInformeGas.h"
#include "reports/ui/UInformeGastos.h"
#include "reports/ui/UInformeIng.h"
#include "reports/ui/UInformeIngresos.h"
#include "reports/ui/UInformeMovi.h"
#include "reports/ui/UInformeMovimientos.h"
#include "reports/ui/UInformeProd.h"
#include "reports/ui/UInformeProductos.h"
#include "tests/reports/ReportTestSupport.h"
#include "widgets/MaskedEdit.h"
#include "widgets/MessageBox.h"

namespace {

// What a preview showed when the user would have seen it.
struct Previewed {
    // Grows with every preview, while the other fields describe the latest one; 0 therefore proves
    // that no preview appeared.
    int count = 0;
    QString title;
    int pages = 0;
    // Texts of all elements, in page, band and element order.
    std::vector<std::string> texts;
};

// Runs the dialogs in a fixture folder, answers previews and messages, restores everything afterwards.
class ReportDialogs : public ::testing::Test {
protected:
    // The dialogs are given no path, so the current directory must be the data folder before any
    // of them runs.
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path().string()));
        copyFixtureData(folder, {"Movimientos.DATA", "Productos.DATA"});
        // Copies what the tests need while the preview is at hand, so that no check has to touch
        // the preview after the click.
        ReportPreview::replaceShownHook([this](ReportPreview& preview) {
            ++previewed.count;
            previewed.title = preview.windowTitle();
            previewed.pages = preview.pageCount();
            previewed.texts.clear();
            for (const LaidOutPage& page : preview.report().pages)
                for (const PlacedBand& band : page.bands)
                    for (const PlacedElement& element : band.elements)
                        previewed.texts.push_back(element.text);
            // Pages are numbered from 0, so the last of 3 pages would be page 2.
            preview.lastPage();
            EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
        });
        replaceMessagePresenter([this](const Message& message) { messages.push_back(message.text); });
    }
    // Both hooks hold the address of this fixture and must be removed before it is destroyed.
    void TearDown() override {
        ReportPreview::replaceShownHook({});
        replaceMessagePresenter({});
        QDir::setCurrent(previous_);
    }
    // Numbers print with the decimal separator of the machine's locale.
    static std::string number(std::string text) {
        // Expected values are written with a comma: "165,75" stays as it is on a Spanish system
        // and becomes "165.75" where the separator is a point.
        std::replace(text.begin(), text.end(), ',', RegionalSettings::fromSystemLocale().decimalSeparator);
        return text;
    }
    // Finds a widget by type and object name together, so a changed class is reported just like a
    // changed name.
    template <class T> static T* child(QWidget& dialog, const char* objectName) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    // Works only for dialogs that have both date fields; the year dialogs have a single field.
    static void typeDates(QWidget& dialog, const char* desde, const char* hasta) {
        child<MaskedEdit>(dialog, "FechaDesde")->setText(QString::fromLatin1(desde));
        child<MaskedEdit>(dialog, "FechaHasta")->setText(QString::fromLatin1(hasta));
    }
    // Compares the whole text of an element, so "3,5" is not found inside "13,5".
    bool previewShows(const std::string& text) const {
        return std::find(previewed.texts.begin(), previewed.texts.end(), text) != previewed.texts.end();
    }

    TempFolder folder;
    QString previous_;
    Previewed previewed;
    std::vector<QString> messages;
    // The reports belong to the fixture and not to the dialogs, so their tables can still be
    // examined after a dialog has closed.
    TInformeMovimientos movimientos;
    TInformeIngresos ingresos;
    TInformeGastos gastos;
    TInformeProductos productos;
};

} // namespace

TEST_F(ReportDialogs, DesignedCaptionsSizesAndDefaults) {
    // Each dialog gets its report through a callback, which here returns the fixture's own object.
    TInformeMovi movi(nullptr, [this] { return &movimientos; });
    TInformeIng ing(nullptr, [this] { return &ingresos; });
    TInformeGas gas(nullptr, [this] { return &gastos; });
    TInformeProd prod(nullptr, [this] { return &productos; });
    // These dialogs are never shown, so the test calls FormCreate itself before it reads the
    // default year and dates.
    movi.FormCreate();
    ing.FormCreate();
    gas.FormCreate();
    prod.FormCreate();
    const QString year = QString::number(QDate::currentDate().year());
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(movi.windowTitle(), QStringLiteral("Informe Movimientos"));
    EXPECT_EQ(movi.size(), QSize(242, 141));
    EXPECT_EQ(child<MaskedEdit>(movi, "MovimientosAnio")->text(), year);
    EXPECT_EQ(ing.windowTitle(), QStringLiteral("Informe Ingresos"));
    EXPECT_EQ(ing.size(), QSize(190, 204));
    EXPECT_EQ(child<MaskedEdit>(ing, "FechaDesde")->text(), today);
    EXPECT_EQ(child<MaskedEdit>(ing, "FechaHasta")->text(), today);
    EXPECT_EQ(gas.windowTitle(), QStringLiteral("Informe Gastos"));
    EXPECT_EQ(gas.size(), QSize(183, 203));
    EXPECT_EQ(prod.windowTitle(), QStringLiteral("Informe Productos"));
    EXPECT_EQ(prod.size(), QSize(235, 155));
    EXPECT_EQ(child<MaskedEdit>(prod, "Anyo")->text(), year);
    // Of the two dialogs compared here, the products one alone lacks the system menu.
    EXPECT_FALSE(prod.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(movi.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(child<QPushButton>(ing, "BotonAceptar")->font().bold());
    EXPECT_FALSE(child<QPushButton>(movi, "BotonAceptar")->isDefault());
    // The report has a caption of its own, longer than the title of its dialog.
    EXPECT_EQ(productos.caption(), QStringLiteral("Informe Productos en un Año"));
}

TEST_F(ReportDialogs, MovementsDialogPreviewsTheYearTypedAndCloses) {
    TInformeMovi dialog(nullptr, [this] { return &movimientos; });
    dialog.show();
    child<MaskedEdit>(dialog, "MovimientosAnio")->setText(QStringLiteral("2024"));
    // The click covers the run, the preview and the closing of the dialog, so everything below can
    // be checked at once.
    QTest::mouseClick(child<QPushButton>(dialog, "BotonAceptar"), Qt::LeftButton);
    EXPECT_EQ(previewed.count, 1);
    EXPECT_EQ(previewed.title, QStringLiteral("InformeMovimiento"));
    EXPECT_EQ(previewed.pages, 1);
    EXPECT_TRUE(previewShows("Informe Movimientos"));
    EXPECT_TRUE(previewShows("Subvención"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The extract table keeps its 12 rows after the dialog has closed.
    EXPECT_EQ(movimientos.TablaMovTemp().RecordCount(), 12);
    EXPECT_TRUE(std::filesystem::exists(folder.file("movtemp.DATA")));
}

TEST_F(ReportDialogs, ExpenseDialogDeletesTheExtractAndIncomeDialogKeepsIt) {
    TInformeGas gas(nullptr, [this] { return &gastos; });
    gas.show();
    typeDates(gas, "01/01/2024", "31/12/2024");
    QTest::mouseClick(child<QPushButton>(gas, "BotonAceptar"), Qt::LeftButton);
    EXPECT_EQ(previewed.count, 1);
    EXPECT_TRUE(previewShows(number("165,75")));
    // Also prepares the second half: with the file gone here, its presence at the end can only
    // come from the income report.
    EXPECT_FALSE(std::filesystem::exists(folder.file("movtemp.DATA")));

    TInformeIng ing(nullptr, [this] { return &ingresos; });
    ing.show();
    // Equal dates select a single day, which leaves one intake of 3,5 as the expected figure.
    typeDates(ing, "01/01/2024", "01/01/2024");
    QTest::mouseClick(child<QPushButton>(ing, "BotonAceptar"), Qt::LeftButton);
    EXPECT_EQ(previewed.count, 2);
    EXPECT_TRUE(previewShows("Informe Ingresos"));
    EXPECT_TRUE(previewShows(number("3,5")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("movtemp.DATA")));
}

TEST_F(ReportDialogs, ProductsDialogListsEveryProductOfTheCatalogue) {
    TInformeProd dialog(nullptr, [this] { return &productos; });
    dialog.show();
    child<MaskedEdit>(dialog, "Anyo")->setText(QStringLiteral("2024"));
    QTest::mouseClick(child<QPushButton>(dialog, "BotonAceptar"), Qt::LeftButton);
    EXPECT_EQ(previewed.count, 1);
    // One row for each catalogue entry, including those without intakes. The 5,5 checked below is
    // the year's Trigo, 3,5 + 2.
    EXPECT_EQ(productos.TablaMovTemp().RecordCount(), 5);
    EXPECT_TRUE(previewShows("Kilógramos"));
    EXPECT_TRUE(previewShows(number("5,5")));
}

TEST_F(ReportDialogs, AFailedRunShowsTheMessageAndKeepsTheDialogOpen) {
    TInformeIng dialog(nullptr, [this] { return &ingresos; });
    dialog.show();
    // The text has the shape of a date, but February has no day 31, so the failure comes from the
    // conversion when the report runs.
    child<MaskedEdit>(dialog, "FechaDesde")->setText(QStringLiteral("31/02/2024"));
    QTest::mouseClick(child<QPushButton>(dialog, "BotonAceptar"), Qt::LeftButton);
    EXPECT_EQ(previewed.count, 0);
    // Must stop the test if no message arrived, because the next line reads the first one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("'31/02/2024' no es una fecha válida"));
    EXPECT_TRUE(dialog.isVisible());
}

int main(int argc, char** argv) {
    // Test discovery starts the program without the test's environment: never look for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is built, so the variable has to be set by
    // now. Widgets also need a living application, so the tests run within its lifetime.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
