/*
 * Pairs the income template with the movement record layout, the same one the expenses use.
 */
#include "reports/ui/UInformeIngresos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeIngresos::TInformeIngresos(QObject* parent)
    : ReportHolder("InformeIngresos", QStringLiteral("InformeIngresos"), ReportTemplates::income(),
                   RecordLayouts::movement(), parent) {}
