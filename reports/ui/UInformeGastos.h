#pragma once

#include "reports/ui/ReportHolder.h"

// The report holder of the expense report: never shown, it previews its template over its rows.
class TInformeGastos : public ReportHolder {
    Q_OBJECT
public:
    explicit TInformeGastos(QObject* parent = nullptr);
};
