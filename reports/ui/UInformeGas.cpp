#include "reports/ui/UInformeGas.h"

#include <memory>

#include "reports/ui/UInformeGastos.h"

TInformeGas* InformeGas = nullptr;

TInformeGas::TInformeGas(QWidget* parent)
    : DateRangeReportDialog({"InformeGas", "Informe Gastos", {183, 203}, ReportKind::Expenses},
                            [own = std::shared_ptr<TInformeGastos>()]() mutable -> ReportWindow& {
                                if (InformeGastos)
                                    return *InformeGastos;
                                if (!own) // only when the program's report window is missing
                                    own = std::make_shared<TInformeGastos>();
                                return *own;
                            },
                            parent) {}
