#pragma once

#include <QString>
#include <Qt>

#include <string>

// One column of a data grid: which field it shows and how.
struct TColumn {
    std::string FieldName;
    QString Title;                // empty: the field's display name
    int Width = 0;                // pixels; 0: from the field's display width
    Qt::Alignment Alignment = {}; // empty: numbers right, everything else left
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    bool ReadOnly = false;
};
