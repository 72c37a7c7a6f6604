#include "app/Session.h"
#include "app/UnidadZalvo.h"
#include "startup/ZalvoApplication.h"

#include <filesystem>

int main(int argc, char* argv[]) {
    ZalvoApplication application(argc, argv);
    // The data files live in the working folder, so that is the folder one copy at a time may use.
    const auto session = Session::start(std::filesystem::current_path());
    if (!session)
        return 1;
    session->mainWindow().show();
    return application.exec();
}
