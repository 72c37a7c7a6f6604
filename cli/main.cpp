/*
 * Passes the arguments after the program name to runCli with the standard streams, and returns its
 * status as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliMain.h"
#include "cli/FolderLockHold.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = runCli(args, std::cout, std::cerr, takeFolderWithProgramLock);
    std::cout.flush();
    return status;
}
