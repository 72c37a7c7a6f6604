#include "app/ZalvoApplication.h"
#include "copies/CopiesProgram.h"
#include "copies/CopiesWindow.h"

#include <filesystem>

// zalvo-copias: the copies of the data files of the current folder, and putting one back.
int main(int argc, char* argv[]) {
    ZalvoApplication application(argc, argv);
    // The name as the system has it: any name works, also one that is not UTF-8.
    const auto program = CopiesProgram::start(std::filesystem::current_path());
    if (!program)
        return 1;
    program->window().show();
    return application.exec();
}
