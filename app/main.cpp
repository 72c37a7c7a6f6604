#include "app/Session.h"
#include "app/UnidadZalvo.h"
#include "startup/ZalvoApplication.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char* argv[]) {
    // The one option, answered before any window or lock, as zalvo-cli and zalvo-copias answer it.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zalvo " ZALVO_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    ZalvoApplication application(argc, argv);
    // The data files live in the working folder, so that is the folder one copy at a time may use.
    const auto session = Session::start(std::filesystem::current_path());
    if (!session)
        return 1;
    session->mainWindow().show();
    return application.exec();
}
