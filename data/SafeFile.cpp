/*
 * Saves a data file through a temporary one and hands the version being replaced to a copy keeper.
 * The constructor resolves links and creates the temporary file, write() fills it, and commit()
 * puts it over the target. A description of the contents must be given before commit(), which
 * passes it to the keeper.
 */
#include "data/SafeFile.h"

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "data/FileKinds.h"
#include "data/KeptCopies.h"
#include "data/KeptDataFiles.h"

ssize_t FileOps::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileOps::fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int FileOps::link(const char* from, const char* to) {
    return ::link(from, to);
}
int FileOps::unlink(const char* path) {
    return ::unlink(path);
}

namespace {
FileOps* replacedSystemOps = nullptr;
}

// The choice is made at each call, but a writer holds the reference it got when built, so a later
// replaceSystem() does not reach it.
FileOps& FileOps::system() {
    static FileOps ops;
    return replacedSystemOps ? *replacedSystemOps : ops;
}

void FileOps::replaceSystem(FileOps* ops) {
    replacedSystemOps = ops;
}

SafeFileWriter::SafeFileWriter(const std::string& path, const std::string& displayName, CopyKeeper& keeper,
                               FileOps& ops)
    : keeper_(keeper), ops_(ops), path_(path), target_(linkedFilePath(path)) {
    refuseOddFile(path, true);
    const std::filesystem::path target(target_);
    // Placed in the target's own folder because a rename cannot cross file systems.
    file_ = std::make_unique<TempFile>(target.parent_path().string(), target.filename().string(), displayName,
                                       ops);
    file_->keepPermissionsOf(target_, true);
}

SafeFileWriter::~SafeFileWriter() = default;

void SafeFileWriter::write(std::string_view bytes) {
    file_->write(bytes);
}

void SafeFileWriter::describeWritten(const std::vector<FieldDef>& fields, int records) {
    // Looked up by the name the caller gave, not the one at the end of its links; without a match
    // written_ stays unchanged.
    const KeptDataFile* kept = keptDataFile(std::filesystem::path(path_).filename().string());
    if (kept)
        written_ = sameFields(fields, kept->layout()) ? KeptCopies::Verdict::wholeWith(records)
                                                      : KeptCopies::Verdict{};
}

std::optional<std::string> SafeFileWriter::commit() {
    // The writes are done: the new version's identity is final (a rename changes none of it).
    struct stat info {};
    const bool known = ::fstat(file_->descriptor(), &info) == 0;
    std::optional<std::string> kept;
    file_->commitOver(target_, [&] { kept = keeper_.keep(path_, target_, ops_, {written_, restore_}); });
    // When fstat failed the save still stands; the keeper is just not told the new identity.
    if (known)
        keeper_.saved(path_, identityOf(info), ops_);
    return kept;
}
