#include "reports/ui/UInformeIng.h"

#include <memory>

#include "reports/ui/UInformeIngresos.h"

TInformeIng* InformeIng = nullptr;

TInformeIng::TInformeIng(QWidget* parent)
    : DateRangeReportDialog({"InformeIng", "Informe Ingresos", {190, 204}, ReportKind::Income},
                            [own = std::shared_ptr<TInformeIngresos>()]() mutable -> ReportWindow& {
                                if (InformeIngresos)
                                    return *InformeIngresos;
                                if (!own) // only when the program's report window is missing
                                    own = std::make_shared<TInformeIngresos>();
                                return *own;
                            },
                            parent) {}
