#include <iostream>
#include <string>
#include <vector>

#include "KillHook.h"
#include "cli/CliMain.h"
#include "cli/FolderLockHold.h"

// zalvo-cli with the kill hook: the reliability tests' own build of the command tool. The shipped
// program is the same but for this hook, which it does not carry.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    installKillHookFromEnvironment();
    const int status = runCli(args, std::cout, std::cerr, takeFolderWithProgramLock);
    std::cout.flush();
    return status;
}
