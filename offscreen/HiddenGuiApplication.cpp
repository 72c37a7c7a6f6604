#include "offscreen/HiddenGuiApplication.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {

// Qt's remarks while the application starts; the handler is a plain function, so they wait here.
QString& heldRemarks() {
    static QString remarks;
    return remarks;
}

void holdRemark(QtMsgType type, const QMessageLogContext&, const QString& message) {
    heldRemarks() += message + QLatin1Char('\n');
    // A failed start-up ends the process here: say everything that led to it.
    if (type == QtFatalMsg) {
        std::fputs(heldRemarks().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

} // namespace

void ensureHiddenGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zalvo-cli";
    static char* argv[] = {name, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(holdRemark);
    static QGuiApplication application(argc, argv);
    qInstallMessageHandler(previous);
    heldRemarks().clear();
}
