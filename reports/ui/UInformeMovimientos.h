#pragma once

#include "reports/ui/ReportHolder.h"

// The report holder of the movements report: never shown, it previews its template over its rows.
class TInformeMovimientos : public ReportHolder {
    Q_OBJECT
public:
    explicit TInformeMovimientos(QObject* parent = nullptr);
};
