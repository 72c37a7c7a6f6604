#include "copies/CopiesProgram.h"
#include "copies/CopiesWindow.h"
#include "startup/ZalvoApplication.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

// zalvo-copias: the copies of the data files of the current folder, and putting one back.
int main(int argc, char* argv[]) {
    // The one option, answered before any window or lock.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zalvo-copias " ZALVO_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    ZalvoApplication application(argc, argv);
    // The name as the system has it: any name works, also one that is not UTF-8.
    const auto program = CopiesProgram::start(std::filesystem::current_path());
    if (!program)
        return 1;
    program->window().show();
    return application.exec();
}
