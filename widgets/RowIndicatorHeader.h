#pragma once

#include <QHeaderView>

// Vertical header of a data grid drawn as the classic indicator column: a triangle on the current
// record, an I-beam while it is being edited, a star on a pending new record.
class RowIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowIndicatorHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
