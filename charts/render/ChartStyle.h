#pragma once

#include <QColor>

// The colours that set the three chart windows apart; everything else of the chart's look is shared.
struct ChartStyle {
    QColor bar;
    QColor leftWall;
    QColor bottomWall;

    static ChartStyle income() { return {QColor(0, 255, 0), QColor(255, 255, 128), QColor(255, 255, 128)}; }
    static ChartStyle expenses() { return {QColor(255, 0, 0), QColor(128, 255, 255), QColor(128, 255, 255)}; }
    static ChartStyle products() { return income(); }
};
