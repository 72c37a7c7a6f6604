/*
 * Writes the bytes through a SafeFileWriter once the target's name has passed a check.
 */
#include "cli/OutputBytes.h"

#include <filesystem>

#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/SafeFile.h"
#include "data/TableMessages.h"

void writeOutputBytes(const std::string& path, std::string_view bytes) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Only the last path component is compared, so these names are refused in whatever folder the
    // path points to.
    if (name == DataFiles::Movements || name == DataFiles::Products || name == DataFiles::ReportExtract)
        throw EFileError(formatMessage(msgCannotCreateFile, {path}) +
                         ": es un archivo de datos del programa");
    SafeFileWriter file(path, path);
    file.write(bytes);
    file.commit();
}
