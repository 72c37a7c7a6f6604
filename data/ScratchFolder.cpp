#include "data/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/Errors.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw ZalvoError("No se puede crear la carpeta temporal para la hoja de cálculo");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string bytesOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        throw EFileError("Error de lectura del archivo " + path);
    return bytes;
}
