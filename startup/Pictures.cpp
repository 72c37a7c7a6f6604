/*
 * Turns picture names into SVG paths in the program's resource and loads them as icons or rendered
 * pixmaps.
 */
#include "startup/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>

QIcon ImageList1::picture(int index) {
    // Must keep the order of Index: Ayuda is 4, which gives "help".
    static constexpr std::array<const char*, Count> names{"income", "expenses", "reports", "charts",
                                                          "help",   "exit",     "about",   "edit"};
    if (index < 0 || index >= Count)
        return {};
    return resourceIcon(QString::fromLatin1(names[std::size_t(index)]));
}

QIcon resourceIcon(const QString& name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QPixmap resourcePicture(const QString& name, QSize size) {
    QPixmap pixmap(size);
    // A new QPixmap has undefined contents, which would remain wherever the SVG paints nothing.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

void loadPictures() {
    Q_INIT_RESOURCE(zalvo_icons);
}
