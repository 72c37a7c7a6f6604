#pragma once

#include "reports/ui/ReportHolder.h"

// The report holder of the income report: never shown, it previews its template over its rows.
class TInformeIngresos : public ReportHolder {
    Q_OBJECT
public:
    explicit TInformeIngresos(QObject* parent = nullptr);
};
