#pragma once

#include "reports/core/ReportTemplate.h"

// The program's four report templates, element by element as they are designed.
namespace ReportTemplates {

ReportTemplate movements(); // TInformeMovimientos
ReportTemplate income();    // TInformeIngresos
ReportTemplate expenses();  // TInformeGastos
ReportTemplate products();  // TInformeProductos

} // namespace ReportTemplates
