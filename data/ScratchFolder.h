#pragma once

#include <filesystem>
#include <string>

// A private folder in the system's temporary folder for a library's working files, removed with
// everything in it when it goes. Throws ZalvoError when it cannot be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
