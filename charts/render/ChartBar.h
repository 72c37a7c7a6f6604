#pragma once

#include <QString>

#include <vector>

class TMemTable;

// One bar: the year's label and its total.
struct ChartBar {
    QString label;
    double value = 0;
};

// The posted rows of a year table (ANIO, VALOR) as bars, in the table's order; none when the table is
// closed or lacks either field.
std::vector<ChartBar> barsOfYearTable(const TMemTable& years);
