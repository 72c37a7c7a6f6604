#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "data/CopyNames.h"
#include "data/FieldTypes.h"
#include "data/TempFile.h"

class CopyKeeper;

// The system calls a save goes through; tests replace them to fail at a chosen byte or call.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
    // The operations a save uses when it is given none: the real calls unless replaced. This is the one
    // injection point of the save path, and only test programs set it (the reliability tests' build of
    // the command tool kills itself at a chosen call); nullptr puts the real calls back. The caller keeps
    // `ops` alive.
    static FileOps& system();
    static void replaceSystem(FileOps* ops);
};

// Writes a data file so that it is either replaced whole or left as it was: the bytes go to a new
// temporary file beside the target (see TempFile), which is flushed to disk and renamed over the target by
// commit(). A data file reached through links is saved through them: the file at the end is replaced, its
// permission bits kept. Only a regular file is replaced: a link loop, a folder, a FIFO or a device is
// refused. Failures throw EFileError with the program's message ("No se puede crear el archivo %s" with
// `displayName`, "Error de escritura", or what the file really is); the temporary file is then removed.
// Before the target of one of the data files is replaced, commit() keeps its version through `keeper`
// (the caller's, alive until commit() returns).
class SafeFileWriter {
public:
    SafeFileWriter(const std::string& path, const std::string& displayName, CopyKeeper& keeper,
                   FileOps& ops = FileOps::system());
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The save puts a kept copy back: the copy of the version it replaces is named as kept before a restore.
    void markAsRestore() { restore_ = true; }
    // What the bytes written hold, when the writer knows: a table of `fields` with `records` records, or a
    // version already judged. The copy keeper remembers it, so the next save need not read the file.
    void describeWritten(const std::vector<FieldDef>& fields, int records);
    void describeWritten(const KeptCopies::Verdict& verdict) { written_ = verdict; }

    void write(std::string_view bytes);
    // Returns the name (in "copias") of the copy kept of the version replaced, if one was kept.
    std::optional<std::string> commit();

private:
    CopyKeeper& keeper_;
    FileOps& ops_;
    std::string path_;
    std::string target_;
    std::unique_ptr<TempFile> file_;
    bool restore_ = false;
    std::optional<KeptCopies::Verdict> written_;
};
