#include "app/ZalvoApplication.h"

#include "app/Pictures.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <exception>

ZalvoApplication::ZalvoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(title());
    installFontSubstitutes();
    loadPictures();
}

bool ZalvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        showMessage(MessageKind::Error, messageOf(failure));
    } catch (...) {
        showMessage(MessageKind::Error, QStringLiteral("Error inesperado."));
    }
    return true;
}
