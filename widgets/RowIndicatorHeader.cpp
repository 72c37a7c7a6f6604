/*
 * Draws a vertical header that marks rows with a small sign instead of a number. For each section
 * it asks the model for IndicatorRole and paints the matching shape over the normal header
 * background.
 */
#include "widgets/RowIndicatorHeader.h"

#include <QPainter>
#include <QPolygonF>

#include "widgets/MemTableModel.h"

RowIndicatorHeader::RowIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RowIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!model())
        return;
    // A model that does not know this role returns an invalid variant, which reads as 0, the same
    // as NoIndicator.
    const int indicator =
        model()->headerData(logicalIndex, Qt::Vertical, MemTableModel::IndicatorRole).toInt();
    if (indicator == MemTableModel::NoIndicator)
        return;
    painter->save();
    // The base class hands the clip back as it found it, which is off by the redirection offset when
    // the header is rendered into a picture (grab); clip to the section ourselves.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect).center();
    // Half the height of the sign, taken from the shorter side: a section 12 wide and 20 high
    // gives 3, so the sign is 6 pixels high.
    const qreal half = std::min(rect.width(), rect.height()) / 4.0;
    painter->setPen(QPen(palette().color(QPalette::ButtonText), 1.2));
    painter->setBrush(palette().color(QPalette::ButtonText));
    switch (indicator) {
    case MemTableModel::CurrentIndicator:
        painter->drawPolygon(QPolygonF({centre + QPointF(-half / 2, -half), centre + QPointF(half / 2 + 1, 0),
                                        centre + QPointF(-half / 2, half)}));
        break;
    case MemTableModel::EditIndicator:
        painter->drawLine(centre + QPointF(0, -half), centre + QPointF(0, half));
        painter->drawLine(centre + QPointF(-half / 2, -half), centre + QPointF(half / 2, -half));
        painter->drawLine(centre + QPointF(-half / 2, half), centre + QPointF(half / 2, half));
        break;
    case MemTableModel::InsertIndicator:
        painter->drawLine(centre + QPointF(0, -half), centre + QPointF(0, half));
        // The factors 0.87 and 1/2 approximate the cosine and sine of 30 degrees, so the six arms
        // of the star are equally long and 60 degrees apart.
        painter->drawLine(centre + QPointF(-half * 0.87, -half / 2), centre + QPointF(half * 0.87, half / 2));
        painter->drawLine(centre + QPointF(-half * 0.87, half / 2), centre + QPointF(half * 0.87, -half / 2));
        break;
    default:
        break;
    }
    painter->restore();
}
