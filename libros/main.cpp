#include "data/KeptCopies.h"
#include "fiscal/ui/FiscalBooksWindow.h"
#include "runtime/WriterLocks.h"
#include "startup/ZalvoApplication.h"
#include "widgets/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

// zalvo-libros: the holder of the tax books and the fiscal details of the current folder's movements.
int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zalvo-libros " ZALVO_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    ZalvoApplication application(argc, argv);
    const std::filesystem::path folder = std::filesystem::current_path();
    // Every writer holds the folder for its whole run; a second one is told which program to close.
    WriterLocks locks(folder);
    if (!locks.holdForWriting()) {
        showMessage(MessageKind::Error, locks.refusalMessage());
        return 1;
    }
    CopyKeeper keeper(std::chrono::system_clock::now, [](const std::string& message) {
        showMessage(MessageKind::Information, QString::fromStdString(message));
    });
    FiscalBooksWindow window(folder, keeper);
    window.show();
    return application.exec();
}
