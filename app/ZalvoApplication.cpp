/*
 * Sets up the application and catches exceptions that escape event handling. notify() turns each
 * into a message for reachLastResort(), which counts it, logs it and shows it. The count is kept
 * as a property of the application object, starting at 0.
 */
#include "app/ZalvoApplication.h"

#include "app/Pictures.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QtGlobal>

#include <exception>

ZalvoApplication::ZalvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(title());
    setProperty(lastResortFailures, 0);
    installFontSubstitutes();
    loadPictures();
}

bool ZalvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reachLastResort(messageOf(failure));
    } catch (...) {
        reachLastResort(QStringLiteral("Error inesperado."));
    }
    // After a failure the event counts as handled, and the event loop goes on.
    return true;
}

void ZalvoApplication::reachLastResort(const QString& message) {
    // A slot outside the failure boundary: a fault of the program, even though the user is told.
    setProperty(lastResortFailures, property(lastResortFailures).toInt() + 1);
    qCritical("Zalvo: a failure left an event handler without passing the failure boundary: %s",
              qUtf8Printable(message));
    showMessage(MessageKind::Error, message);
}
