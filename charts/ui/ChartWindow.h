#pragma once

#include <QDialog>

#include <exception>
#include <functional>

#include "charts/core/YearBoxCoupling.h"
#include "charts/render/ChartStyle.h"
#include "data/TMemTable.h"

class QFrame;
class QLabel;
class QPushButton;
class TDBChart;
class YearEdit;

// What the three chart windows share: the two coupled year boxes, the separators, the chart bound to
// the year table, "Salir", the movement and year tables, and the rule that every opening recomputes.
// A subclass supplies the computation and its chooser.
class ChartWindow : public QDialog, private YearBoxes {
    Q_OBJECT
public:
    ~ChartWindow() override;
    Q_DISABLE_COPY_MOVE(ChartWindow)

    static constexpr int clientWidth = 688;

    // The window's computation, as the year boxes, the chooser and the opening start it; throws.
    virtual void computeChart() = 0;

public slots:
    void AnioDesdeChange();
    void AnioHastaChange();
    void BotonSalirClick();

protected:
    // `chartTop`: top edge of the chart; the separators go 8 above it and 7 below it. `salirTop`: top
    // edge of "Salir", which does not keep one distance from the chart in every window.
    ChartWindow(QWidget* parent, const QString& objectName, const QString& caption, int clientHeight,
                int chartTop, int salirTop, ChartStyle style);
    // Runs a handler as the application's top-level handler would: a failure is shown in the error box
    // and ends the handler (and every handler nested in it).
    void runHandler(const std::function<void()>& handler);
    void showEvent(QShowEvent* event) override;

    TMemTable TablaMovimientos{"TablaMovimientos"};
    TMemTable TablaTemporal{"TablaTemporal"};

    YearEdit* AnioDesde;
    YearEdit* AnioHasta;
    TDBChart* Grafico;
    QPushButton* BotonSalir;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Bevel1;
    QFrame* Bevel2;

private:
    std::string desdeText() const override;
    std::string hastaText() const override;
    void setDesdeText(const std::string& text) override;
    void setHastaText(const std::string& text) override;
    void rethrowNestedFailure();

    int handlerDepth_ = 0;
    std::exception_ptr nestedFailure_;
};
