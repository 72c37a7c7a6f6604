#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/FileDescriptor.h"

class FileOps;

// A new file created exclusively in a folder, to be renamed over a name there once it is complete.
// Its name is ".<name>.zalvo-tmp-<pid>-XXXXXX" and it stays locked (flock) while this object holds it
// open, so a clean-up can tell a live writer's file from a dead one's. Failures throw EFileError with
// the program's message ("No se puede crear el archivo %s" with `displayName`, "Error de escritura");
// the file is then removed, as it is when the object goes without commitOver().
class TempFile {
public:
    TempFile(const std::string& folder, const std::string& name, const std::string& displayName,
             FileOps& ops);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int descriptor() const { return fd_.get(); }
    // Gives the file the permission bits of the regular file at `path` (after links when `followLinks`),
    // or the usual ones of a new file when there is none.
    void keepPermissionsOf(const std::string& path, bool followLinks);
    void write(std::string_view bytes);
    // Flushes the file to disk, renames it over `target` (a link there is replaced, not followed) and
    // flushes the folder. `beforeRename`, when given, runs once the file is complete, just before the rename.
    void commitOver(const std::string& target, const std::function<void()>& beforeRename = {});

private:
    void abandon();

    FileOps& ops_;
    std::string folder_;
    std::string displayName_;
    std::string path_;
    FileDescriptor fd_;
    bool committed_ = false;
};

// Our temporary files are named ".<target>.zalvo-tmp-<pid>-XXXXXX" (earlier copies:
// ".<target>.zalvo-tmp-XXXXXX"); these tell them apart from anything else.
bool isLeftoverTempFileName(std::string_view fileName);
// Removes from a folder the temporary files whose writer is gone, and nothing else: a file a live
// process still holds locked, or named after a process that still runs, stays. Returns how many went.
int removeLeftoverTempFiles(const std::string& folder);
