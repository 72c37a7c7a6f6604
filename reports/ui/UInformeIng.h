#pragma once

#include "reports/ui/DateRangeReportDialog.h"

#include <functional>

class TInformeIngresos;

// The parameter dialog of the income report: the two dates.
class TInformeIng : public DateRangeReportDialog {
    Q_OBJECT
public:
    // `programHolder` finds the program's report holder when the dialog runs; without one the dialog
    // previews through a holder of its own.
    explicit TInformeIng(QWidget* parent = nullptr, std::function<TInformeIngresos*()> programHolder = {});
};
