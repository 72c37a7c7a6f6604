#pragma once

#include <QApplication>

#include "app/SpanishTranslations.h"

// The application object: title "Zalvo", Qt's own dialogs in Spanish, the program's pictures and fonts.
// It is also the one top-level error handler: an exception that escapes an event handler is shown in
// the error box with its message and the program goes on; the window where it arose stays open.
class ZalvoApplication : public QApplication {
    Q_OBJECT
public:
    ZalvoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static QString title() { return QStringLiteral("Zalvo"); }
    const SpanishTranslations& translations() const { return translations_; }

private:
    SpanishTranslations translations_{*this};
};
