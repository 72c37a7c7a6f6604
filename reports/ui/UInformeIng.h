#pragma once

#include "reports/ui/DateRangeReportDialog.h"

// The parameter dialog of the income report: the two dates.
class TInformeIng : public DateRangeReportDialog {
    Q_OBJECT
public:
    explicit TInformeIng(QWidget* parent = nullptr);
};

extern TInformeIng* InformeIng;
