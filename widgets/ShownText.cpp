/*
 * Converts between FileText and QString, with UTF-8 as the intermediate form.
 */
#include "widgets/ShownText.h"

QString shownText(const FileText& text) {
    return QString::fromStdString(text.toUtf8());
}

FileText fileTextOf(const QString& shown) {
    return FileText::fromUtf8(shown.toStdString());
}
