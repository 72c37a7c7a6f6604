/*
 * Puts a test layer over the file operations that can kill the process at a chosen call or shorten
 * each write. Two environment variables set it up, and with neither in force nothing is replaced.
 * Writes, fsyncs and renames share one counter.
 */
#include "cli/CrashTestHook.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "data/SafeFile.h"

namespace {

long environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing characters make the whole value count as unset: "12x" gives 0, as do "0" and "-3".
    return *end == '\0' && value > 0 ? value : 0;
}

class CrashTestOps : public FileOps {
public:
    CrashTestOps(long killAtCall, long writeChunk) : killAtCall_(killAtCall), writeChunk_(writeChunk) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        // Counted before the real call: with 3 as the limit, two operations are done and the third
        // is not.
        countCall();
        if (writeChunk_ > 0)
            size = std::min(size, static_cast<std::size_t>(writeChunk_));
        return FileOps::write(fd, data, size);
    }
    int fsync(int fd) override {
        countCall();
        return FileOps::fsync(fd);
    }
    int rename(const char* from, const char* to) override {
        countCall();
        return FileOps::rename(from, to);
    }

private:
    void countCall() {
        if (++calls_ == killAtCall_)
            std::raise(SIGKILL);
    }

    long killAtCall_;
    long writeChunk_;
    long calls_ = 0;
};

} // namespace

void installCrashTestHookFromEnvironment() {
    const long killAtCall = environmentNumber("ZALVO_TEST_KILL_AT_CALL");
    const long writeChunk = environmentNumber("ZALVO_TEST_WRITE_CHUNK");
    if (killAtCall == 0 && writeChunk == 0)
        return;
    // Static because FileOps is handed its address and uses it after this function returns.
    static CrashTestOps ops(killAtCall, writeChunk);
    FileOps::replaceSystem(&ops);
}
