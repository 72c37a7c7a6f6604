#pragma once

#include "charts/ui/ChartWindow.h"

class QComboBox;

// The income chart: the yearly totals of one class of income (intake quantities, sales or other income).
class TGraficoIngresos : public ChartWindow {
    Q_OBJECT
public:
    explicit TGraficoIngresos(QWidget* parent = nullptr);
    static constexpr int clientHeight = 479;

    // The creation step, the class box's change handler and the computation: the totals of the class in
    // the box for each year of the boxes' range.
    void FormCreate();
    void computeChart() override;

private:
    QComboBox* ClaseGrafico;
};
