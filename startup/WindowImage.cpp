/*
 * Shows a window, grabs its contents and saves them under its object name.
 */
#include "startup/WindowImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <QWidget>

bool saveWindowImage(QWidget& window, const QDir& folder) {
    window.show();
    // Handles the events queued by show(), so that pending layout work is done before the grab.
    QCoreApplication::processEvents();
    const QString file = folder.filePath(window.objectName() + QStringLiteral(".png"));
    const QImage image = window.grab().toImage();
    QTextStream(stdout) << window.objectName() << " \"" << window.windowTitle() << "\" " << image.width()
                        << "x" << image.height() << " -> " << file << Qt::endl;
    return image.save(file);
}
