/*
 * Makes a label act as a link: a left press arms it, and a left release inside its bounds emits
 * clicked() and then opens the caption.
 */
#include "app/Enlace.h"

#include "app/DesktopOpener.h"

#include <QMouseEvent>
#include <QUrl>

TEnlace::TEnlace(QWidget* parent) : QLabel(parent) {
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    QFont underlined = font();
    underlined.setUnderline(true);
    underlined.setPointSize(8);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
}

QString TEnlace::target() const {
    return tipo_ == TipoEnlace::EMAIL ? QStringLiteral("mailto:") + text() : text();
}

void TEnlace::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TEnlace::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the label before letting go cancels the click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (!click)
        return;
    // The target is computed after this signal, so a directly connected slot that changes the
    // caption changes what is opened.
    emit clicked();
    // Nothing registered for web or mail addresses: the click simply has no effect.
    openOnDesktop(QUrl(target()));
}
