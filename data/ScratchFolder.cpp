/*
 * Makes a uniquely named temporary folder on construction, keeps its path, and deletes the tree on
 * destruction.
 */
#include "data/ScratchFolder.h"

#include <cstdlib>

#include "data/Errors.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so the buffer must be writable and holds the real name
    // only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw ZalvoError("No se puede crear la carpeta temporal para la hoja de cálculo");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
