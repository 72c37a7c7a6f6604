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

// The whole of a file the program itself just wrote (a library's output in a scratch folder). Throws
// EFileError when it cannot be read.
std::string bytesOfFile(const std::string& path);
