#include "reports/ui/UInformeProductos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeProductos* InformeProductos = nullptr;

TInformeProductos::TInformeProductos(QWidget* parent)
    : ReportWindow("InformeProductos", QStringLiteral("Informe Productos en un Año"), ReportTemplates::products(), RecordLayouts::productReport(), parent) {}
