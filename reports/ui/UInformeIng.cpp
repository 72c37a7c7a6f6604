/*
 * Sets up the shared date-range dialog for income, previewing through the caller's holder or its
 * own.
 */
#include "reports/ui/UInformeIng.h"

#include "reports/ui/UInformeIngresos.h"

TInformeIng::TInformeIng(QWidget* parent, std::function<TInformeIngresos*()> programHolder)
    : DateRangeReportDialog({"InformeIng", "Informe Ingresos", {190, 204}, ReportKind::Income},
                            programHolderOrOwn(std::move(programHolder)), parent) {}
