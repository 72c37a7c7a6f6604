/*
 * Runs zalvo-cli as a separate process that a test can limit, time or kill, and collects its exit
 * status, signal and output; the rest supplies scratch folders, byte-exact file access and sample
 * data. A CliChild starts the program in its constructor, wait() reaps it and reads what it wrote,
 * and the destructor kills and reaps a child nobody waited for. A file-size limit set after the
 * fork stands in for a full disk and leaves the test process itself unlimited.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/SafeFile.h"
#include "tests/common/DataFileHeaders.h"

namespace fs = std::filesystem;

// Past the limit the kernel sends SIGXFSZ, which by default ends the process; with the signal
// ignored, the write just fails. Both settings survive execve, so zalvo-cli inherits them. The
// hard limit is lowered too and an ordinary process cannot raise it again, so call this only in a
// forked child.
void limitFileSize(long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

CliChild::CliChild(const std::vector<std::string>& args, const fs::path& workDir, const Environment& extra,
                   long fileSizeLimit) {
    char outTemplate[] = "/tmp/zalvo-reliability-out-XXXXXX";
    char errTemplate[] = "/tmp/zalvo-reliability-err-XXXXXX";
    const int outFd = mkstemp(outTemplate);
    int errFd = -1;
    // The limit counts for every regular file the child writes, so a message file would be cut off
    // as well: with a limit of 0 no error text would arrive.
    if (fileSizeLimit >= 0) {
        int channel[2];
        if (pipe(channel) != 0)
            throw std::runtime_error("pipe failed");
        errPipe_ = channel[0];
        errFd = channel[1];
    } else {
        errFd = mkstemp(errTemplate);
        errPath_ = errTemplate;
    }
    if (outFd < 0 || errFd < 0)
        throw std::runtime_error("cannot create the output files of zalvo-cli");
    outPath_ = outTemplate;

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!extra.contains(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    for (const auto& [name, value] : extra)
        if (name != runAsUser)
            environment.push_back(std::string(name).append("=").append(value));
    std::vector<char*> envp;
    envp.reserve(environment.size());
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{ZALVO_CLI_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size());
    for (std::string& text : argStrings)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // The child leaves through _exit, which neither runs the test program's exit handlers nor
    // flushes its copied buffers a second time.
    if (pid_ == 0) {
        if (errPipe_ >= 0)
            close(errPipe_);
        if (chdir(workDir.c_str()) != 0)
            _exit(127);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        if (fileSizeLimit >= 0)
            limitFileSize(fileSizeLimit);
        // The group changes first: once setuid has given up root, setgid would be refused. The
        // output files are already open by now, so the new user needs no right to them.
        if (const auto user = extra.find(runAsUser); user != extra.end()) {
            const auto id = static_cast<uid_t>(std::stoul(user->second));
            if (setgid(id) != 0 || setuid(id) != 0)
                _exit(126);
        }
        execve(ZALVO_CLI_PATH, argv.data(), envp.data());
        _exit(127);
    }
    // The child has its own copies. Left open here, the pipe's write end would keep wait() from
    // ever reaching the end of the messages.
    close(outFd);
    close(errFd);
}

CliChild::~CliChild() {
    if (!waited_) {
        kill();
        wait();
    }
    std::remove(outPath_.c_str());
    if (!errPath_.empty())
        std::remove(errPath_.c_str());
    if (errPipe_ >= 0)
        close(errPipe_);
}

// Until it is reaped, an ended child keeps its number, so the signal cannot hit another process;
// afterwards the number may be reused, hence the check.
void CliChild::kill() {
    if (!waited_)
        ::kill(pid_, SIGKILL);
}

ChildResult CliChild::wait() {
    ChildResult result;
    int rawStatus = 0;
    while (waitpid(pid_, &rawStatus, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    // An exit with 2 gives status 2 and signal 0; a SIGKILL gives status -1 and signal 9.
    result.status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
    result.signal = WIFSIGNALED(rawStatus) ? WTERMSIG(rawStatus) : 0;
    result.out = readBytes(outPath_);
    if (errPipe_ >= 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(errPipe_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                result.err.append(buffer, static_cast<std::size_t>(got));
    } else {
        result.err = readBytes(errPath_);
    }
    return result;
}

ChildResult runCliWithin(const std::vector<std::string>& args, const fs::path& workDir, int seconds,
                         const Environment& extra) {
    CliChild child(args, workDir, extra);
    for (int waited = 0; waited < seconds * 100; ++waited) {
        // WNOWAIT leaves an ended child for wait() to reap, which needs its status. waitid also
        // returns 0 while the child still runs, so si_pid, zeroed on each turn, tells the two
        // apart. With turns of 10 ms, 5 seconds make 500.
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid != 0)
            return child.wait();
        usleep(10000);
    }
    child.kill();
    ChildResult hung = child.wait();
    hung.err += "(killed after " + std::to_string(seconds) + " s)";
    return hung;
}

ChildResult runCli(const std::vector<std::string>& args, const fs::path& workDir, const Environment& extra,
                   long fileSizeLimit) {
    CliChild child(args, workDir, extra, fileSizeLimit);
    return child.wait();
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zalvo-reliability-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushed here because the stream's destructor would swallow a failed write.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> folderSnapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

std::vector<std::string> leftoverTempFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (isLeftoverTempFileName(entry.path().filename().string()) ||
            entry.path().filename().string().find("zalvo-tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

const std::string movementHeader = data_file_headers::movements;

const std::string productFile = data_file_headers::products + "\"Huevos\",\"U\",\r\n"
                                                              "\"Trigo\",\"K\"\r\n";

// Records A and B give the header, A with a comma and line break, then B with a line break; no
// records give the header alone.
std::string movementFileWith(const std::vector<std::string>& records) {
    std::string bytes = movementHeader;
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes += records[i] + (i + 1 < records.size() ? ",\r\n" : "\r\n");
    return bytes;
}

std::string movementFileOf(int count) {
    std::mt19937 random(20261215);
    std::vector<std::string> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char date[16];
        // Days stop at 28, so the date exists in whichever month it falls. i = 28 gives
        // 01/02/1995, i = 336 gives 01/01/1996, and at i = 10080 the dates start over.
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + i % 28, 1 + i / 28 % 12, 1995 + i / 336 % 30);
        const std::string amount = std::to_string(random() % 100000) + "." + std::to_string(random() % 100);
        // In the expense text \xBA and \xF3 are º and ó as single Latin-1 bytes, so these records
        // are not valid UTF-8.
        if (i % 3 == 0)
            records.push_back("\"" + std::string(date) + R"(","I","Trigo",")" +
                              std::to_string(100 + i % 900) + R"(","0","0",")" + amount + "\"");
        else
            records.push_back("\"" + std::string(date) + "\",\"G\",\"Gasto n\xBA " + std::to_string(i) +
                              " de gas\xF3leo\",\"0\",\"0\",\"0\",\"" + amount + "\"");
    }
    return movementFileWith(records);
}

// `save` runs in a fork because the limit would otherwise stay on the test process. Files it
// writes remain, but what it changes in memory is lost with the child.
std::string saveUnderFileLimit(long limit, const std::function<void()>& save) {
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        limitFileSize(limit);
        std::string report;
        try {
            save();
            report = "saved";
        } catch (const std::exception& error) {
            report = error.what();
        }
        const ssize_t written = write(channel[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t got = 0;
    // Read to the end before waitpid, so a long report cannot leave the child blocked on a full
    // pipe. The end comes when the child exits, since the parent closed its own write end above.
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "child ended abnormally: " + report;
}
