#pragma once

#include "reports/ui/ReportWindow.h"

// The report window of the income report: never shown, it previews its template over its rows.
class TInformeIngresos : public ReportWindow {
    Q_OBJECT
public:
    explicit TInformeIngresos(QWidget* parent = nullptr);
};

extern TInformeIngresos* InformeIngresos;
