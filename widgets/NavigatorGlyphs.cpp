/*
 * Paints the navigator's symbols with QPainter on a transparent 16 by 16 pixmap and returns them
 * as icons. navigatorGlyph() prepares the pixmap and draw() chooses the shapes, whose coordinates
 * are all pixels of that square.
 */
#include "widgets/NavigatorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

constexpr int glyphSize = 16;

// The order of the arguments sets the direction: tip 5 and base 11 point left, tip 11 and base 5
// point right.
void triangle(QPainter& painter, qreal tipX, qreal baseX) {
    painter.drawPolygon(QPolygonF({QPointF(tipX, 8), QPointF(baseX, 3), QPointF(baseX, 13)}));
}

void bar(QPainter& painter, qreal x) {
    painter.drawRect(QRectF(x, 3, 2, 10));
}

void draw(QPainter& painter, TNavigateBtn button) {
    const QColor ink(0, 0, 0);
    // Solid shapes are filled without an outline, which would widen them. The stroked symbols
    // below set their own pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    switch (button) {
    case nbFirst:
        bar(painter, 3);
        triangle(painter, 6, 12);
        break;
    case nbPrior:
        triangle(painter, 5, 11);
        break;
    case nbNext:
        triangle(painter, 11, 5);
        break;
    case nbLast:
        triangle(painter, 10, 4);
        bar(painter, 11);
        break;
    case nbInsert:
        painter.drawRect(QRectF(3, 7, 10, 2));
        painter.drawRect(QRectF(7, 3, 2, 10));
        break;
    case nbDelete:
        painter.drawRect(QRectF(3, 7, 10, 2));
        break;
    case nbEdit:
        painter.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)}));
        break;
    case nbPost:
        painter.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case nbCancel:
        painter.setPen(QPen(QColor(160, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case nbRefresh: {
        painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        QPainterPath arc;
        // Moving to the start of the arc first keeps arcTo() from joining it to the origin with a
        // line. Angles run counterclockwise from three o'clock, so the arc goes from 60 to 330
        // degrees and leaves a gap on the right, with the arrowhead at its upper end.
        arc.arcMoveTo(QRectF(3, 3, 10, 10), 60);
        arc.arcTo(QRectF(3, 3, 10, 10), 60, 270);
        painter.drawPath(arc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(QPolygonF({QPointF(9, 1.5), QPointF(13.5, 4), QPointF(9, 7)}));
        break;
    }
    }
}

} // namespace

QIcon navigatorGlyph(TNavigateBtn button) {
    QPixmap pixmap(glyphSize, glyphSize);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, button);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
