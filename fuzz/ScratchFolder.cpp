/*
 * Creates the folder on the first call and returns the same path from then on; the two statics
 * initialise in order, so removal is registered once.
 */
#include "fuzz/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path parent =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "zalvo-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, leaving the final name in pattern.
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}
