#pragma once

#include <QString>
#include <Qt>

#include <string>
#include <utility>

// One column of a data grid: which field it shows and how.
struct TColumn {
    TColumn() = default;
    explicit TColumn(std::string fieldName, QString title = {}, int width = 0, Qt::Alignment alignment = {},
                     Qt::Alignment titleAlignment = Qt::AlignLeft, bool readOnly = false)
        : FieldName(std::move(fieldName)), Title(std::move(title)), Width(width), Alignment(alignment),
          TitleAlignment(titleAlignment), ReadOnly(readOnly) {}

    std::string FieldName;
    QString Title;                // empty: the field's display name
    int Width = 0;                // pixels; 0: from the field's display width
    Qt::Alignment Alignment = {}; // empty: numbers right, everything else left
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    bool ReadOnly = false;
};
