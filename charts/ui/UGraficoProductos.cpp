/*
 * Charts the yearly totals of the product that is current in a read-only grid. The product table
 * feeds the grid through a data source, and its cursor is the selection: a cell click just
 * recomputes, reading the current row again. FormCreate fills the tables first, because the
 * computation takes both the product and its movements from them.
 */
#include "charts/ui/UGraficoProductos.h"

#include <QLabel>

#include <optional>

#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearlyTotals.h"
#include "charts/ui/TDBChart.h"
#include "charts/ui/YearEdit.h"

#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/TableTextFile.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDataSource.h"
#include <QPushButton>

namespace {

// A field of the current product as an optional stored text; nothing without a current product.
std::optional<FileText> currentText(TMemTable& table, const char* field) {
    // No current row and a null field both come back as nothing, so callers handle a single empty
    // case.
    if (table.currentIndex() < 0)
        return std::nullopt;
    const FieldValue value = table.FieldByName(field).Value();
    if (value.isNull)
        return std::nullopt;
    return FileText::fromBytes(value.text);
}

} // namespace

TGraficoProductos::TGraficoProductos(QWidget* parent)
    : ChartWindow(parent, QStringLiteral("GraficoProductos"), QStringLiteral("Grafico de Productos por Año"),
                  clientHeight, 112, 512, ChartStyle::products()) {
    // The fields must exist before the grid's column names one of them and before a file is loaded
    // into the table.
    designProductTable(TablaProductos);

    Label3 = new QLabel(QStringLiteral("Productos:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3->setGeometry(328, 8, 65, 25);

    DataProductos = new TDataSource(TablaProductos, this);
    DataProductos->setObjectName(QStringLiteral("DataProductos"));
    Producto = new TDBGrid(this);
    Producto->setObjectName(QStringLiteral("Producto"));
    Producto->setOptions(dgIndicator | dgColumnResize);
    Producto->setReadOnly(true);
    Producto->setDataSource(DataProductos);
    TColumn nombre;
    nombre.FieldName = ProductFieldName::Nombre;
    nombre.Width = 200;
    Producto->setColumns({nombre});
    Producto->setGeometry(400, 8, 217, 89);
    connect(Producto, &TDBGrid::CellClick, this, &TGraficoProductos::ProductoCellClick);

    TipoUnidad = new QLabel(QStringLiteral("TipoUnidad"), this);
    TipoUnidad->setObjectName(QStringLiteral("TipoUnidad"));
    TipoUnidad->setGeometry(8, 88, 57, 13);

    // The tab order ends in the product grid, after the exit button.
    setTabOrder(AnioDesde, AnioHasta);
    setTabOrder(AnioHasta, BotonSalir);
    setTabOrder(BotonSalir, Producto);
}

void TGraficoProductos::FormCreate() {
    // A missing file is skipped rather than treated as a failure, and the computation below still
    // runs.
    if (dataFileExists(DataFiles::Products)) {
        LoadTextFile(TablaProductos, DataFiles::Products);
        TablaProductos.SortDefault(mtcoCaseInsensitive);
    }
    if (dataFileExists(DataFiles::Movements))
        LoadTextFile(TablaMovimientos, DataFiles::Movements);
    CalcularGrafico();
}

void TGraficoProductos::CalcularGrafico() {
    computeYearlyTotals(AnioDesde->text().toStdString(), AnioHasta->text().toStdString(),
                        productSelection(currentText(TablaProductos, ProductFieldName::Nombre)),
                        TablaMovimientos, TablaTemporal);
    // Read from the same current row as the name above, so unit and bars describe one product.
    // When the totals throw, the label keeps its previous text.
    TipoUnidad->setText(
        QString::fromUtf8(unitLabelText(currentText(TablaProductos, ProductFieldName::Tipo))));
    Grafico->RefreshData();
}

void TGraficoProductos::ProductoCellClick() {
    // A failure in the computation ends in the error box instead of leaving the slot as an
    // exception.
    runHandler([this] { CalcularGrafico(); });
}
