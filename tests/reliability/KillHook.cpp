/*
 * Lets environment variables make a process die by SIGKILL at a chosen file operation, shorten its
 * writes or refuse its links. The installer reads the settings and puts a counting FileOps in
 * place of the system's; its overrides share one counter, then pass the call on to the base class.
 */
#include "KillHook.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "data/SafeFile.h"

namespace {

// Gives 0, meaning off, for an unset, empty, non-positive or partly numeric value: "12x" gives 0.
long environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 ? value : 0;
}

class KillingOps : public FileOps {
public:
    KillingOps(long killAtCall, long writeChunk, bool noLinks)
        : killAtCall_(killAtCall), writeChunk_(writeChunk), noLinks_(noLinks) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        countCall();
        // With a chunk of 41, a caller writing 100 bytes needs three calls (41, 41, 18), each a
        // separate point to die at.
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
    // Without links the copy of the replaced version is made byte by byte, as on a file system without them.
    int link(const char* from, const char* to) override {
        countCall();
        if (noLinks_) {
            errno = EPERM;
            return -1;
        }
        return FileOps::link(from, to);
    }
    int unlink(const char* path) override {
        countCall();
        return FileOps::unlink(path);
    }

private:
    void countCall() {
        // Runs before the operation itself: with 3, two calls complete and the third never starts.
        // Counting begins at 1, so 0 never kills.
        if (++calls_ == killAtCall_)
            std::raise(SIGKILL);
    }

    long killAtCall_;
    long writeChunk_;
    bool noLinks_;
    long calls_ = 0;
};

} // namespace

void installKillHookFromEnvironment() {
    const long killAtCall = environmentNumber("ZALVO_TEST_KILL_AT_CALL");
    const long writeChunk = environmentNumber("ZALVO_TEST_WRITE_CHUNK");
    const bool noLinks = environmentNumber("ZALVO_TEST_NO_LINKS") > 0;
    if (killAtCall == 0 && writeChunk == 0 && !noLinks)
        return;
    // Static because its address is handed over and must stay valid after this function returns.
    static KillingOps ops(killAtCall, writeChunk, noLinks);
    FileOps::replaceSystem(&ops);
}
