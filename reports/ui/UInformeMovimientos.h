#pragma once

#include "reports/ui/ReportWindow.h"

// The report window of the movements report: never shown, it previews its template over its rows.
class TInformeMovimientos : public ReportWindow {
    Q_OBJECT
public:
    explicit TInformeMovimientos(QWidget* parent = nullptr);
};

extern TInformeMovimientos* InformeMovimientos;
