/*
 * Adds nothing to ReportHolder beyond the texts, template and row layout that it passes to its
 * constructor.
 */
#include "reports/ui/UInformeProductos.h"

#include "data/RecordLayouts.h"
#include "reports/core/ReportTemplates.h"

TInformeProductos::TInformeProductos(QObject* parent)
    : ReportHolder("InformeProductos", QStringLiteral("Informe Productos en un Año"),
                   ReportTemplates::products(), RecordLayouts::productReport(), parent) {}
