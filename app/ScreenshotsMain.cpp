// Renders every window of the program to "<object name>.png" in the folder given as argument, so the
// windows can be looked at and compared with their designed sizes without a display. A second argument
// names a folder whose data files the windows show (make screenshots passes the sample farm of make demo);
// without it a few movements are recorded for the occasion.
#include "app/Session.h"
#include "app/UnidadZalvo.h"
#include "charts/ui/UGraficoGastos.h"
#include "charts/ui/UGraficoIngresos.h"
#include "charts/ui/UGraficoProductos.h"
#include "charts/ui/YearEdit.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/EditingSteps.h"
#include "entries/core/IntakeSteps.h"
#include "entries/core/MovementFile.h"
#include "entries/core/OtherMovementStep.h"
#include "entries/core/SaleStep.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/Holder.h"
#include "fiscal/ui/FiscalBooksWindow.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/UInformeMovi.h"
#include "startup/WindowImage.h"
#include "startup/ZalvoApplication.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/MaskedEdit.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// A few movements and products, recorded through the entry steps, so the lists and grids show rows.
void recordSampleFarm(CopyKeeper& keeper) {
    TMemTable products("TablaProductos");
    products.addFields(RecordLayouts::product());
    products.Open();
    struct SampleProduct {
        FileText name;
        FileText unit;
    };
    for (const SampleProduct& product : {SampleProduct{"Trigo", "K"}, {"Corderos", "U"}, {"avena", "K"}}) {
        products.Append();
        writeProduct(products, {product.name, product.unit});
        products.Post();
    }
    applyCatalogue(products, DataFiles::Products, keeper);

    TMemTable movements("TablaMovimientos");
    reloadMovements(movements, DataFiles::Movements);
    recordIntake(movements, "05/03/2023", 1500, "Trigo", DataFiles::Movements, keeper);
    recordIntake(movements, "12/04/2023", 24, "Corderos", DataFiles::Movements, keeper);
    movements.First();
    recordSale(movements, 200, 12, "10/03/2023", DataFiles::Movements, keeper);
    recordOtherMovement(movements, "30/06/2023", FileText::fromUtf8("Subvención PAC"), 1250.5,
                        MovementType::OtherIncome, DataFiles::Movements, keeper);
    recordOtherMovement(movements, "02/07/2023", FileText::fromUtf8("Gasóleo del tractor"), 312.4,
                        MovementType::Expense, DataFiles::Movements, keeper);

    // Some years of harvests and expenses before that, so the charts have bars to show.
    const double wheat[] = {9800, 11250.5, 8700, 12400, 10150, 7300, 13020.75};
    const double oats[] = {3100, 2850, 3400, 2600, 3900, 4100, 3650};
    const double expenses[] = {2150.3, 2480, 1995.6, 2730.15, 3120.9, 3410, 2890.45};
    const FileText farmDiesel = FileText::fromUtf8("Gasóleo agrícola");
    for (int i = 0; i < 7; ++i) {
        const std::string year = std::to_string(2016 + i);
        recordIntake(movements, "15/07/" + year, wheat[i], "Trigo", DataFiles::Movements, keeper);
        recordIntake(movements, "28/07/" + year, oats[i], "avena", DataFiles::Movements, keeper);
        recordOtherMovement(movements, "10/03/" + year, farmDiesel, expenses[i], MovementType::Expense,
                            DataFiles::Movements, keeper);
    }
}

// The entry windows with the largest figures their number boxes take, to see them shown whole.
bool saveLargestFigures(const WindowRegistry& windows, const QDir& folder) {
    struct Figures {
        const char* window;
        std::vector<std::pair<const char*, double>> boxes;
    };
    const Figures figures[] = {
        {"IngresoProductos", {{"Unidades", 999999999}}},
        {"VentaProducto", {{"Unidades", -99999999}, {"Precio", 999999999}}},
        {"Gastos", {{"Precio", 9999999999}}},
        {"OIngresos", {{"Precio", -999999999}}},
    };
    bool saved = true;
    for (const Figures& shown : figures) {
        QWidget* window = windows.window(QString::fromLatin1(shown.window));
        if (!window)
            continue;
        window->show();
        QCoreApplication::processEvents();
        for (const auto& [box, figure] : shown.boxes)
            if (auto* edit = window->findChild<TCurrencyEdit*>(QString::fromLatin1(box)))
                edit->setValue(figure);
        window->setObjectName(QString::fromLatin1(shown.window) + QStringLiteral("-cifras"));
        saved = saveWindowImage(*window, folder) && saved;
        window->setObjectName(QString::fromLatin1(shown.window));
        window->hide();
    }
    return saved;
}

} // namespace

// "Libros fiscales" of zalvo-libros: its holder page, then a quarter's movements with a holder and a
// detail given, so the grid shows given, suggested and missing details.
bool saveFiscalBooks(const QDir& output, CopyKeeper& keeper) {
    HolderInput holder{"12345678Z", FileText("GARCIA LOPEZ, JUAN"), "B01", "", "reagp", "directa"};
    saveHolder(".", checkedHolder(holder), keeper);
    TMemTable movements("TablaMovimientos");
    loadMovementTable(movements, ".");
    const std::vector<MovementRow> rows = movementRows(movements);
    int firstYear = 0;
    int firstQuarter = 1;
    for (const MovementRow& row : rows)
        if (row.type == MovementType::Sale && row.dated) {
            DetailInput sale;
            sale.taxId = "B12345674";
            sale.name = FileText("COOPERATIVA DEL CAMPO");
            sale.invoice = FileText("A/17");
            sale.compensationRate = 12;
            sale.withholdingRate = 2;
            setMovementDetail(".", movements, row.number, sale, keeper);
            firstYear = yearOf(row.date);
            firstQuarter =
                (static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day(row.date).month())) - 1) /
                    3 +
                1;
            break;
        }
    FiscalBooksWindow window(std::filesystem::current_path(), keeper);
    window.setObjectName(QStringLiteral("LibrosFiscales-titular"));
    bool saved = saveWindowImage(window, output);
    if (firstYear > 0)
        window.findChild<QSpinBox*>(QStringLiteral("EditAnio"))->setValue(firstYear);
    window.findChild<QComboBox*>(QStringLiteral("ComboTrimestre"))->setCurrentIndex(firstQuarter - 1);
    window.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(1);
    window.setObjectName(QStringLiteral("LibrosFiscales"));
    saved = saveWindowImage(window, output) && saved;
    // The books' pages on the same year and quarter as the movements shown.
    window.findChild<QSpinBox*>(QStringLiteral("EditAnioCasillas"))
        ->setValue(firstYear > 0 ? firstYear : 2025);
    window.findChild<QComboBox*>(QStringLiteral("ComboTrimestreCasillas"))->setCurrentIndex(firstQuarter - 1);
    window.findChild<QSpinBox*>(QStringLiteral("EditAnioLibro"))->setValue(firstYear > 0 ? firstYear : 2025);
    window.findChild<QComboBox*>(QStringLiteral("ComboHastaLibro"))->setCurrentIndex(firstQuarter - 1);
    window.findChild<QSpinBox*>(QStringLiteral("EditUltimoAnio"))->setValue(firstYear > 0 ? firstYear : 2025);
    const char* const pageNames[] = {"LibrosFiscales-trimestre", "LibrosFiscales-libro",
                                     "LibrosFiscales-resultado"};
    for (int page = 0; page < 3; ++page) {
        window.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(2 + page);
        window.setObjectName(QString::fromLatin1(pageNames[page]));
        saved = saveWindowImage(window, output) && saved;
    }
    return saved;
}

int main(int argc, char* argv[]) {
    ZalvoApplication application(argc, argv);
    const QDir output(QDir::current().absoluteFilePath(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                                : QStringLiteral("screenshots")));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }
    const QDir farm(QDir::current().absoluteFilePath(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()));
    // An empty working folder: creation steps find no data files and nothing of the checkout is touched.
    QTemporaryDir workFolder;
    if (!workFolder.isValid() || !QDir::setCurrent(workFolder.path()))
        return 1;
    // The saves made here for the occasion, outside the session's windows.
    CopyKeeper keeper;
    if (argc > 2) {
        for (const char* name : {DataFiles::Movements, DataFiles::Products})
            if (!QFile::copy(farm.filePath(QString::fromLatin1(name)), QString::fromLatin1(name))) {
                std::fprintf(stderr, "cannot copy %s from %s\n", name, qPrintable(farm.path()));
                return 1;
            }
    } else {
        recordSampleFarm(keeper);
    }
    const auto session = Session::start(QDir::currentPath());
    if (!session)
        return 1;
    // The charts over the ten years up to this one, where the sample farms have their movements (typing
    // the start year computes, as in the window).
    const QString firstChartYear = QString::number(QDate::currentDate().year() - 9);
    WindowRegistry& windows = session->windows();
    for (const ChartWindow* chart : std::initializer_list<const ChartWindow*>{
             windows.GraficoIngresos(), windows.GraficoGastos(), windows.GraficoProductos()})
        if (chart)
            chart->findChild<QLineEdit*>(QStringLiteral("AnioDesde"))->setText(firstChartYear);
    if (TModificar* editing = windows.Modificar()) // as its command does before showing it
        editing->reloadFromFile();
    bool saved = saveWindowImage(session->mainWindow(), output);
    for (const QString& name : windows.objectNames())
        if (QWidget* window = windows.window(name)) {
            saved = saveWindowImage(*window, output) && saved;
            window->hide();
        }
    if (TIngresoProductos* intake = windows.IngresoProductos()) {
        // The intake window widened by "Nuevo Producto", with its catalogue editor.
        intake->BotonNuevoProductoClick();
        intake->setObjectName(QStringLiteral("IngresoProductos-ancho"));
        saved = saveWindowImage(*intake, output) && saved;
        intake->hide();
    }
    if (TInformeMovi* movements = windows.InformeMovi()) {
        auto* year = movements->findChild<QLineEdit*>(QStringLiteral("MovimientosAnio"));
        // The preview of one year's movements, saved as a report file; then the preview of another year,
        // which loads that file: it shows the saved pages.
        const QString reportFile = QDir::current().filePath(QStringLiteral("movimientos-2023.zinf"));
        // Every question gets the same name: the captured copy is returned, never moved out.
        ReportPreview::replaceFileNameHook(
            // NOLINTNEXTLINE(performance-no-automatic-move)
            [reportFile](const ReportPreview::FileQuestion&) { return reportFile; });
        ReportPreview::replaceShownHook([](ReportPreview& preview) { preview.saveReport(); });
        year->setText(QStringLiteral("2023"));
        movements->BotonAceptarClick();
        ReportPreview::replaceShownHook([&](ReportPreview& preview) {
            preview.loadReport();
            preview.resize(1000, 760);
            preview.setObjectName(QStringLiteral("ReportPreview-cargado"));
            saved = saveWindowImage(preview, output) && saved;
        });
        year->setText(QStringLiteral("2019"));
        movements->BotonAceptarClick();
        ReportPreview::replaceShownHook({});
        ReportPreview::replaceFileNameHook({});
    }
    saved = saveLargestFigures(session->windows(), output) && saved;
    saved = saveFiscalBooks(output, keeper) && saved;
    return saved ? 0 : 1;
}
