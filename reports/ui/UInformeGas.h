#pragma once

#include "reports/ui/DateRangeReportDialog.h"

// The parameter dialog of the expense report: the two dates.
class TInformeGas : public DateRangeReportDialog {
    Q_OBJECT
public:
    explicit TInformeGas(QWidget* parent = nullptr);
};

extern TInformeGas* InformeGas;
