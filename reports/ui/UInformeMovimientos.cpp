#include "reports/ui/UInformeMovimientos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeMovimientos* InformeMovimientos = nullptr;

TInformeMovimientos::TInformeMovimientos(QWidget* parent)
    : ReportWindow("InformeMovimientos", QStringLiteral("Informe de Movimientos"), ReportTemplates::movements(), RecordLayouts::movement(), parent) {}
