#include "startup/ZalvoApplication.h"

#include "startup/Pictures.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QtGlobal>

#include <exception>

ZalvoApplication::ZalvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(title());
    setProperty(lastResortFailures, 0);
    installFontSubstitutes();
    loadPictures();
    // Every window shows the program's icon unless it names another; the desktop entry's name lets a
    // Wayland dock match the windows to the menu entry (on X11 the window class "Zalvo" does).
    setWindowIcon(resourceIcon(QStringLiteral("program")));
    setDesktopFileName(QStringLiteral("org.example.zalvo.Zalvo"));
}

bool ZalvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reachLastResort(messageOf(failure));
    } catch (...) {
        reachLastResort(QStringLiteral("Error inesperado."));
    }
    return true;
}

void ZalvoApplication::reachLastResort(const QString& message) {
    // A slot outside the failure boundary: a fault of the program, even though the user is told.
    setProperty(lastResortFailures, property(lastResortFailures).toInt() + 1);
    qCritical("Zalvo: a failure left an event handler without passing the failure boundary: %s",
              qUtf8Printable(message));
    showMessage(MessageKind::Error, message);
}
