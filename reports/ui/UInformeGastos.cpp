/*
 * Pairs the expenses template with the movement record layout, so its rows are movement records.
 */
#include "reports/ui/UInformeGastos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeGastos::TInformeGastos(QObject* parent)
    : ReportHolder("InformeGastos", QStringLiteral("InformeGastos"), ReportTemplates::expenses(),
                   RecordLayouts::movement(), parent) {}
