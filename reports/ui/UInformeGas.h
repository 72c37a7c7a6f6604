#pragma once

#include "reports/ui/DateRangeReportDialog.h"

#include <functional>

class TInformeGastos;

// The parameter dialog of the expense report: the two dates.
class TInformeGas : public DateRangeReportDialog {
    Q_OBJECT
public:
    // `programHolder` finds the program's report holder when the dialog runs; without one the dialog
    // previews through a holder of its own.
    explicit TInformeGas(QWidget* parent = nullptr, std::function<TInformeGastos*()> programHolder = {});
};
