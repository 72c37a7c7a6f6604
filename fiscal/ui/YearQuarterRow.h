#pragma once

#include <QString>

class QComboBox;
class QHBoxLayout;
class QSpinBox;
class QWidget;

// The row of a year and a quarter (1T..4T) that the books' pages start with, set to today's; the page
// adds its own controls after them.
struct YearQuarterRow {
    QSpinBox* year;
    QComboBox* quarter;
    QHBoxLayout* layout;
};
YearQuarterRow yearQuarterRow(QWidget* parent, const char* yearName, const QString& yearAccessibleName,
                              const char* quarterName, const QString& quarterLabel,
                              const QString& quarterAccessibleName);
