#include "reports/ui/UInformeGastos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeGastos* InformeGastos = nullptr;

TInformeGastos::TInformeGastos(QWidget* parent)
    : ReportWindow("InformeGastos", QStringLiteral("InformeGastos"), ReportTemplates::expenses(), RecordLayouts::movement(), parent) {}
