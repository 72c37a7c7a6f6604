#pragma once

#include "reports/ui/ReportWindow.h"

// The report window of the expense report: never shown, it previews its template over its rows.
class TInformeGastos : public ReportWindow {
    Q_OBJECT
public:
    explicit TInformeGastos(QWidget* parent = nullptr);
};

extern TInformeGastos* InformeGastos;
