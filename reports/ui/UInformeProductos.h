#pragma once

#include "reports/ui/ReportHolder.h"

// The report holder of the products-in-a-year report: never shown, it previews its template over its rows.
class TInformeProductos : public ReportHolder {
    Q_OBJECT
public:
    explicit TInformeProductos(QObject* parent = nullptr);
};
