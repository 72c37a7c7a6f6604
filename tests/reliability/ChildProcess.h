#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// Running the real zalvo-cli in child processes, and the folders and files the reliability tests share.

struct ChildResult {
    int status = -1; // exit status; -1 when the child did not exit normally
    int signal = 0;  // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

using Environment = std::map<std::string, std::string>;

// Starts zalvo-cli in `workDir` with `args` and extra environment variables; output goes to files that
// wait() reads. The child is its own process, so a test may kill it at any moment.
class CliChild {
public:
    // `fileSizeLimit` >= 0 sets RLIMIT_FSIZE in the child (SIGXFSZ ignored): a disk full at that size.
    CliChild(const std::vector<std::string>& args, const std::filesystem::path& workDir,
             const Environment& extra = {}, long fileSizeLimit = -1);
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    pid_t pid() const { return pid_; }
    void kill();
    ChildResult wait();

private:
    pid_t pid_ = -1;
    std::string outPath_;
    std::string errPath_;
    int errPipe_ = -1; // under a file-size limit the messages come through a pipe, which has no size
    bool waited_ = false;
};

// Runs zalvo-cli to its end.
ChildResult runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                   const Environment& extra = {}, long fileSizeLimit = -1);

// Runs zalvo-cli, killing it when it has not ended after `seconds` (its err then says so): for files
// that would make it hang.
ChildResult runCliWithin(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                         int seconds, const Environment& extra = {});

// An `extra` variable that is not passed on: the child runs as this user number (the tests run as root,
// which reads any file).
inline const std::string runAsUser = "ZALVO_TEST_RUN_AS_UID";

// Makes writes beyond `bytes` fail in this process with EFBIG, as on a full disk.
void limitFileSize(long bytes);
// Runs `save` in a forked child limited to `limit` bytes per file: "saved" when it went through, the
// message it raised otherwise, or "child ended abnormally: ..." when the child died.
std::string saveUnderFileLimit(long limit, const std::function<void()>& save);

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Every file of a folder (hidden ones too) with its bytes: a refused command must leave exactly this.
std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder);
// Names of the temporary files our saves leave when they die.
std::vector<std::string> leftoverTempFiles(const std::filesystem::path& folder);

// The movement file header as the program writes it.
extern const std::string movementHeader;
// A movement file of `count` expenses and intakes with varied dates, texts and amounts.
std::string movementFileOf(int count);
// A movement file with these record lines (the last one without its trailing comma, as saved).
std::string movementFileWith(const std::vector<std::string>& records);
extern const std::string productFile;
