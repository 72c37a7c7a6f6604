/*
 * Sets up the shared date-range dialog for expenses, previewing through the caller's holder or its
 * own.
 */
#include "reports/ui/UInformeGas.h"

#include "reports/ui/UInformeGastos.h"

TInformeGas::TInformeGas(QWidget* parent, std::function<TInformeGastos*()> programHolder)
    : DateRangeReportDialog({"InformeGas", "Informe Gastos", {183, 203}, ReportKind::Expenses},
                            programHolderOrOwn(std::move(programHolder)), parent) {}
