#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>
#include <vector>

#include "charts/render/BarChartPainter.h"
#include "data/TMemTable.h"

// The data-bound bar chart of the chart windows: one bar per row of its year table (labels from ANIO,
// heights from VALOR). It follows the table by itself: cleared when the table closes, reloaded when it
// opens and whenever a row is posted. Dragging a rectangle down and to the right zooms into it;
// dragging up and to the left shows everything again. There is no panning.
class TDBChart : public QWidget, private TableObserver {
    Q_OBJECT
public:
    explicit TDBChart(ChartStyle style, QWidget* parent = nullptr);
    ~TDBChart() override;
    Q_DISABLE_COPY_MOVE(TDBChart)

    // The table must outlive the chart or be unset first.
    void setTable(TMemTable* table);
    TMemTable* table() const { return table_; }

    // Reloads every bar from the table.
    void RefreshData();

    const std::vector<ChartBar>& bars() const { return bars_; }
    void undoZoom();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tableChanged(TableEvent event) override;

    ChartStyle style_;
    RegionalSettings settings_ = RegionalSettings::fromSystemLocale();
    TMemTable* table_ = nullptr;
    std::vector<ChartBar> bars_;
    std::optional<ChartView> zoom_;
    ChartGeometry geometry_;
    std::optional<QPoint> dragStart_;
    QPoint dragEnd_;
};
