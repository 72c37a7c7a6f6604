#pragma once

#include <QApplication>

#include "startup/SpanishTranslations.h"

// The application object: title "Zalvo", Qt's own dialogs in Spanish, the program's pictures and fonts.
// Every slot that can fail runs through the windows' failure boundary (widgets/FailureBoundary.h);
// notify() is only the last resort for an exception that slipped past it: it logs that it was reached,
// counts it in the property lastResortFailures, shows the error box and the program goes on.
class ZalvoApplication : public QApplication {
    Q_OBJECT
public:
    ZalvoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static QString title() { return QStringLiteral("Zalvo"); }
    const SpanishTranslations& translations() const { return translations_; }

    // The name of the property counting the failures that reached notify().
    static constexpr const char* lastResortFailures = "lastResortFailures";

private:
    void reachLastResort(const QString& message);

    SpanishTranslations translations_{*this};
};
