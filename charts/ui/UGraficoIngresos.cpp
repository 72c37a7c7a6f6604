/*
 * Adds an editable class box to the shared chart window and charts the yearly totals of the class
 * it holds. Opening the window and changing the box both lead to computeChart, which reads the two
 * year boxes and the class text afresh each time.
 */
#include "charts/ui/UGraficoIngresos.h"

#include <QComboBox>
#include <QLineEdit>

#include "charts/core/ChartSelection.h"
#include "charts/core/YearlyTotals.h"
#include "charts/ui/TDBChart.h"
#include "charts/ui/YearEdit.h"

#include <QPushButton>

TGraficoIngresos::TGraficoIngresos(QWidget* parent)
    : ChartWindow(parent, QStringLiteral("GraficoIngresos"), QStringLiteral("Grafico Ingresos"), clientHeight,
                  48, 440, ChartStyle::income()) {
    ClaseGrafico = new QComboBox(this);
    ClaseGrafico->setObjectName(QStringLiteral("ClaseGrafico"));
    ClaseGrafico->setEditable(true);
    // Typed text is taken as it stands: no completion and nothing added to the list.
    ClaseGrafico->setCompleter(nullptr);
    ClaseGrafico->setInsertPolicy(QComboBox::NoInsert);
    ClaseGrafico->addItems({QString::fromUtf8(classIngresoProductos), QString::fromUtf8(classVentas),
                            QString::fromUtf8(classOtros)});
    ClaseGrafico->setCurrentIndex(0);
    ClaseGrafico->setGeometry(320, 8, 145, 21);
    // Connected after the list is filled, since adding items and choosing the first would already
    // fire the signal and compute inside the constructor. In an editable box the signal also comes
    // with typed changes, so the chart recomputes while the user types.
    connect(ClaseGrafico, &QComboBox::currentTextChanged, this,
            [this] { runHandler([this] { FormCreate(); }); });

    setTabOrder(AnioDesde, AnioHasta);
    setTabOrder(AnioHasta, ClaseGrafico);
    setTabOrder(ClaseGrafico, BotonSalir);
}

void TGraficoIngresos::FormCreate() {
    computeChart();
}

void TGraficoIngresos::computeChart() {
    computeYearlyTotals(AnioDesde->text().toStdString(), AnioHasta->text().toStdString(),
                        incomeSelection(ClaseGrafico->currentText().toStdString()), TablaMovimientos,
                        TablaTemporal);
    Grafico->RefreshData();
}
