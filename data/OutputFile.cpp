/*
 * Guards the name of an output file and then writes it through a temporary file in the same
 * folder. The constructor runs the name checks first and only then creates the TempFile; write()
 * or the descriptor fills it, and commit() puts it over the requested path. Data files are
 * recognised by directory entry, that is, folder identity plus name, so different spellings of one
 * path compare equal.
 */
#include "data/OutputFile.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/SafeFile.h"
#include "data/TableMessages.h"

namespace {

// A directory entry: its folder's identity and its name, whatever path reached it.
struct Entry {
    dev_t device = 0;
    ino_t folder = 0;
    std::string name;
    bool operator==(const Entry&) const = default;
};

std::string folderOf(const std::filesystem::path& path) {
    // A bare name such as "a.pdf" has no parent path, and stat needs a folder to look at.
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

bool entryOf(const std::string& path, Entry& entry) {
    const std::filesystem::path p(path);
    struct stat info {};
    // stat follows links, so a folder reached through a link has the same device and inode as when
    // reached directly. False means there is no entry to compare: no file name, or a folder that
    // cannot be examined.
    if (!p.has_filename() || ::stat(folderOf(p).c_str(), &info) != 0)
        return false;
    entry = {info.st_dev, info.st_ino, p.filename().string()};
    return true;
}

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
    throw EFileError(formatMessage(msgCannotCreateFile, {path}) + ": " + reason);
}

} // namespace

void refuseOutputName(const std::string& path, const std::string& workingFolder) {
    struct stat info {};
    // lstat looks at the link itself, so a link passes here whatever it leads to; a name that does
    // not exist yet passes too.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        refuse(path, "es " + kindOfFile(info.st_mode) + ". Elija otro nombre.");
    Entry output;
    if (!entryOf(path, output))
        return; // no such folder: creating the file will fail and say so
    const std::filesystem::path folder(workingFolder.empty() ? "." : workingFolder);
    for (const char* dataFile : DataFiles::kept) {
        const std::string name = (folder / dataFile).string();
        Entry data;
        Entry linked;
        bool hasLinked = false;
        try {
            // When the data file is a link, both the link and the file at its end are protected,
            // since replacing either would lose data.
            hasLinked = entryOf(linkedFilePath(name), linked);
        } catch (const EFileError&) {
            // a link loop leads to no file to protect
        }
        if ((entryOf(name, data) && data == output) || (hasLinked && linked == output))
            refuse(path,
                   std::string("es el archivo de datos ") + dataFile + " y se perdería. Elija otro nombre.");
    }
}

OutputFile::OutputFile(const std::string& path, const std::string& workingFolder, FileOps& ops)
    : path_(path) {
    // Has to come before the TempFile, so that a refused name leaves nothing on disk.
    refuseOutputName(path, workingFolder);
    const std::filesystem::path name(path);
    // A path ending in "/" gets past the checks above when no such folder exists, because entryOf
    // finds no file name in it.
    if (!name.has_filename())
        refuse(path, "es una carpeta. Elija otro nombre.");
    file_ = std::make_unique<TempFile>(folderOf(name), name.filename().string(), path, ops);
    // A regular file replaced keeps its permission bits; a new file (or one replacing a link) gets the usual
    // ones.
    file_->keepPermissionsOf(path, false);
}

OutputFile::OutputFile(const std::string& path, const std::string& workingFolder)
    : OutputFile(path, workingFolder, FileOps::system()) {}

// Defined here because the header only forward-declares TempFile, and unique_ptr needs the
// complete type to delete it.
OutputFile::~OutputFile() = default;

int OutputFile::descriptor() const {
    return file_->descriptor();
}

void OutputFile::write(std::string_view bytes) {
    file_->write(bytes);
}

void OutputFile::commit() {
    file_->commitOver(path_);
}
