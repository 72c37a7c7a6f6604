#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// The window's controls carry an object name for the tests and an accessible name for screen readers.

inline QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return pushButton;
}

template <typename Control>
Control* named(Control* control, const char* name, const QString& accessibleName) {
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}
