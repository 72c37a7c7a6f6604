#pragma once

#include "charts/ui/ChartWindow.h"

// The expense chart: the yearly totals of the expenses over ten years.
class TGraficoGastos : public ChartWindow {
    Q_OBJECT
public:
    explicit TGraficoGastos(QWidget* parent = nullptr);
    static constexpr int clientHeight = 474;

    // The creation step and the computation: the expenses of each year of the boxes' range.
    void FormCreate();
    void computeChart() override;
};
