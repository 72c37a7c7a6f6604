/*
 * Joins folder and file name; for the working folder the bare name is enough.
 */
#include "fiscal/core/FolderFiles.h"

#include <filesystem>

std::string folderFile(const std::string& folder, const char* fileName) {
    if (folder.empty() || folder == ".")
        return fileName;
    return (std::filesystem::path(folder) / fileName).string();
}
