/*
 * Pairs the movements template with the movement record layout, which the expense and income
 * holders also use.
 */
#include "reports/ui/UInformeMovimientos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeMovimientos::TInformeMovimientos(QObject* parent)
    : ReportHolder("InformeMovimientos", QStringLiteral("Informe de Movimientos"),
                   ReportTemplates::movements(), RecordLayouts::movement(), parent) {}
