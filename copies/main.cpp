#include "app/FolderLock.h"
#include "app/ZalvoApplication.h"
#include "copies/CopiesWindow.h"
#include "data/KeptCopies.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QMetaObject>

#include <cstdio>
#include <cstring>

// zalvo-copias: the copies of the data files of the current folder, and putting one back. It holds the
// folder like the program does, so it refuses to run while Zalvo works on the same folder.
int main(int argc, char* argv[]) {
    // The one option, answered before any window or lock.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zalvo-copias " ZALVO_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    ZalvoApplication application(argc, argv);
    FolderLock lock(QDir::currentPath());
    if (!lock.tryLock()) {
        showMessage(MessageKind::Error, lock.refusalMessage());
        return 1;
    }
    CopyKeeper keeper(std::chrono::system_clock::now, [](const std::string& message) {
        const QString text = QString::fromStdString(message);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text] { showMessage(MessageKind::Information, text); },
            Qt::QueuedConnection);
    });
    CopyKeeper::replaceForProcess(&keeper);
    CopiesWindow window(QDir::currentPath());
    window.show();
    const int status = application.exec();
    CopyKeeper::replaceForProcess(nullptr);
    return status;
}
