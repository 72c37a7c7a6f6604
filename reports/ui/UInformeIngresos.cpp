#include "reports/ui/UInformeIngresos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeIngresos* InformeIngresos = nullptr;

TInformeIngresos::TInformeIngresos(QWidget* parent)
    : ReportWindow("InformeIngresos", QStringLiteral("InformeIngresos"), ReportTemplates::income(), RecordLayouts::movement(), parent) {}
