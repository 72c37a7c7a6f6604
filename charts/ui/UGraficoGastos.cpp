/*
 * Binds the shared chart window to the expense selection: each computation reads both year boxes
 * afresh, runs the yearly totals over the window's movement and year tables, and then reloads the
 * bars.
 */
#include "charts/ui/UGraficoGastos.h"

#include "charts/core/YearlyTotals.h"
#include "charts/ui/TDBChart.h"
#include "charts/ui/YearEdit.h"

#include <QPushButton>

TGraficoGastos::TGraficoGastos(QWidget* parent)
    : ChartWindow(parent, QStringLiteral("GraficoGastos"), QStringLiteral("GraficoGastos"), clientHeight, 48,
                  440, ChartStyle::expenses()) {
    setTabOrder(AnioDesde, AnioHasta);
    setTabOrder(AnioHasta, BotonSalir);
}

void TGraficoGastos::FormCreate() {
    computeChart();
}

void TGraficoGastos::computeChart() {
    computeYearlyTotals(AnioDesde->text().toStdString(), AnioHasta->text().toStdString(), expenseSelection(),
                        TablaMovimientos, TablaTemporal);
    // Not reached when the totals throw.
    Grafico->RefreshData();
}
