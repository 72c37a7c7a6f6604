#pragma once

#include "reports/ui/ReportWindow.h"

// The report window of the products-in-a-year report: never shown, it previews its template over its rows.
class TInformeProductos : public ReportWindow {
    Q_OBJECT
public:
    explicit TInformeProductos(QWidget* parent = nullptr);
};

extern TInformeProductos* InformeProductos;
