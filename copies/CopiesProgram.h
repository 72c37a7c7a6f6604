#pragma once

#include <filesystem>
#include <memory>

class CopiesWindow;

// One run of zalvo-copias on a folder: a restore writes the data files, so it holds the folder exactly as
// every writer does (with the folders where linked data files live) for the whole run, keeps the version
// each restore replaces, and owns the window.
class CopiesProgram {
public:
    // Takes the folder and makes the window (not shown yet). When another program holds any of the folders,
    // or a lock cannot be written, tells the user and returns nothing, having changed no file.
    static std::unique_ptr<CopiesProgram> start(const std::filesystem::path& folder);
    ~CopiesProgram();
    CopiesProgram(const CopiesProgram&) = delete;
    CopiesProgram& operator=(const CopiesProgram&) = delete;

    CopiesWindow& window();

private:
    CopiesProgram();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};
