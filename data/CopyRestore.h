#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/KeptCopies.h"

// Looking at the kept copies of the data files and putting one back. Both the command line and the
// small restore window go through these.

struct CopyDescription {
    KeptCopies::Copy copy;
    std::optional<int> records; // nothing when the copy does not load whole or is not of its file's layout
    bool cut = false;           // the copy is cut short (so it has no records either)
    std::string problem;        // why not, in Spanish
};

// The copies of `dataFileName` (every kept data file when empty, one file after the other) in
// `folder`/copias, newest first, each with what its name says it holds. Only copies named by earlier
// versions of the program are read, once: their verdicts are kept beside the copies for the next look.
std::vector<CopyDescription> describeCopies(const std::string& folder, std::string_view dataFileName = {});

// The records of the data file `dataFileName` in `folder` as it is now: 0 when missing, nothing when it
// does not load whole. Read only when the save that wrote it left no note of it.
std::optional<int> currentRecords(const std::string& folder, std::string_view dataFileName);

// The copy that `name` names: a copy's file name, or a path to it, inside `folder`/copias and nowhere else
// (the folder checked after resolving links). Throws ZalvoError naming it otherwise.
KeptCopies::Copy findCopy(const std::string& folder, const std::string& name);

// Puts `copy` back as its data file in `folder`, byte for byte, through the same safe save as every other
// save, so the version it replaces is kept as a copy too (and the restore can itself be undone). The copy
// must load whole with its data file's layout and not be cut short; otherwise ZalvoError and nothing
// changes. The copy kept of the version replaced (through `keeper`) is named as kept before a restore.
// The caller holds the folder's lock. Returns the name of the copy kept of the version replaced, if one
// was kept.
std::optional<std::string> restoreCopy(const std::string& folder, const KeptCopies::Copy& copy,
                                       CopyKeeper& keeper);
