/*
 * Starts a program with fork and execv, its output streams redirected to files, waits for it to
 * end and then reads those files back. The temporary files are removed before the result is
 * returned.
 */
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Output goes through files rather than pipes, so a large output cannot block the child.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir, const std::string& stdoutPath) {
    // mkstemp writes the chosen name over the X's, so these must be writable arrays; they later
    // serve as the paths to read and remove.
    char outTemplate[] = "/tmp/zalvo-cli-test-out-XXXXXX";
    char errTemplate[] = "/tmp/zalvo-cli-test-err-XXXXXX";
    // Opened before the fork, so a relative `stdoutPath` is resolved in the caller's folder, not
    // in `workDir`. Without O_CREAT it must already exist.
    const int outFd = stdoutPath.empty() ? mkstemp(outTemplate) : open(stdoutPath.c_str(), O_WRONLY);
    const int errFd = mkstemp(errTemplate);
    if (outFd < 0 || errFd < 0)
        throw std::runtime_error("cannot create the output files of the program under test");

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workDir.c_str()) != 0)
            _exit(127);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv needs a null pointer to end the list.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails; _exit leaves without running the parent's exit handlers or
        // flushing its copied buffers.
        _exit(127);
    }
    int rawStatus = 0;
    waitpid(child, &rawStatus, 0);
    close(outFd);
    close(errFd);

    ProgramResult result;
    // A child killed by a signal has no exit status and gives -1.
    result.status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
    if (stdoutPath.empty()) {
        result.out = readWhole(outTemplate);
        std::remove(outTemplate);
    }
    result.err = readWhole(errTemplate);
    std::remove(errTemplate);
    return result;
}
