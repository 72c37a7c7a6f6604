#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CopyNames.h"
#include "data/FieldTypes.h"

class FileOps;
struct stat;

// A file as the disk holds it: a version changed in place or replaced shows another identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const struct stat& info);
// After links; nothing when it cannot be looked at or is not a regular file.
std::optional<FileIdentity> identityOf(const std::string& path);

// Reads the version at `path` whole and judges it against `layout` (see VersionCheck.h).
KeptCopies::Verdict judgeVersion(const std::string& path, const std::vector<FieldDef>& layout,
                                 std::string_view dataFileName);

// The verdicts the keeper had to read a file for, kept in "copias/.<data file>.veredictos" so that no
// version is read twice: the data file as it is now (written by each save, which knows what it wrote)
// and the copies whose names carry no verdict to believe. An entry counts only for the identity it was
// made for, and a missing, damaged or foreign index is simply empty: a wrong entry can cost a read,
// never a wrong verdict.
class VerdictIndex {
public:
    static VerdictIndex read(const std::string& copiesFolder, std::string_view dataFileName);

    std::optional<KeptCopies::Verdict> current(const FileIdentity& identity) const;
    void setCurrent(const FileIdentity& identity, KeptCopies::Verdict verdict);
    std::optional<KeptCopies::Verdict> copy(const std::string& name, const FileIdentity& identity) const;
    void setCopy(const std::string& name, const FileIdentity& identity, KeptCopies::Verdict verdict);
    // Forgets the copies not in `names` (removed since).
    void keepCopies(const std::vector<std::string>& names);

    // Replaces the index through a new file renamed over it. Returns false when it could not be written,
    // which costs the next save a read and nothing else.
    bool write(const std::string& copiesFolder, std::string_view dataFileName, FileOps& ops) const;

private:
    struct Entry {
        FileIdentity identity;
        KeptCopies::Verdict verdict;
    };
    std::optional<Entry> current_;
    std::map<std::string, Entry> copies_;
};
