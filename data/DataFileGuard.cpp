/*
 * Checks that stop a save by throwing before anything is replaced. Two of them look at the file on
 * disk, whether it may be replaced and whether it is cut short; the other two look at the table in
 * memory, whether it was loaded entire and whether its fields match the expected layout. They
 * share no state, and each covers only its own question, so a writer needs all four.
 */
#include "data/DataFileGuard.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/CutFiles.h"
#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"
#include "data/Windows1252.h"

namespace {

// The system's answer for everyone but root; root may write anything, so for it a file that nobody may
// write (chmod a-w, what file managers call read-only) is what counts as read-only.
bool userMayWrite(const std::string& fileName, const struct stat& status) {
    // For root, mode 0444 counts as read-only and 0644 does not.
    if (::geteuid() == 0)
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // AT_EACCESS asks for the effective user, the same one geteuid tested above.
    return ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string describe(const FieldDef& def) {
    return windows1252ToUtf8(def.name) + "=" + fieldTypeName(def.type) + "," + std::to_string(def.size);
}

} // namespace

void requireReplaceableFile(const std::string& fileName) {
    // Opened without blocking, so that a FIFO at the name cannot hold the writer.
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        // Only a missing file passes; one that exists but cannot be opened is an error.
        if (errno == ENOENT)
            return; // the first save creates it
        throw EFileError(formatMessage(msgCannotOpenFile, {fileName}));
    }
    struct stat status {};
    // Asked of the open descriptor, so the answer is about the file that was opened even if the
    // name is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw ZalvoError(formatMessage(msgNotARegularDataFile, {fileName}));
    if (!userMayWrite(fileName, status))
        throw ZalvoError(formatMessage(msgReadOnlyDataFile, {fileName}));
    // An empty file has no definition section and would be refused below, yet it holds nothing to
    // lose.
    if (status.st_size == 0)
        return;
    bool tableFile = false;
    try {
        tableFile = holdsDefinitionSection(fd.release());
    } catch (const FileReadError&) {
        // The read error is turned into one that names the file.
        throw EFileError(formatMessage(msgReadError, {fileName}));
    }
    if (!tableFile)
        throw ZalvoError(formatMessage(msgNotATableFile, {fileName}));
}

void requireUncutFile(const std::string& fileName) {
    // A file that cannot be opened or is not regular comes back as None and passes here;
    // requireReplaceableFile is what refuses it.
    const FileCut cut = tableFileCut(fileName);
    if (cut != FileCut::None)
        throw ZalvoError(formatMessage(msgCutDataFileNotSaved, {fileName, cutDescription(cut)}));
}

void requireWholeFile(const TMemTable& table, const std::string& fileName) {
    if (table.loadIncomplete())
        throw ZalvoError(formatMessage(msgPartlyReadNotSaved, {fileName}));
    if (table.looseTextLine() != 0)
        throw ZalvoError(
            formatMessage(msgLooseTextNotSaved, {fileName, std::to_string(table.looseTextLine())}));
}

void requireLayout(const TMemTable& table, const std::vector<FieldDef>& layout, const std::string& fileName) {
    const std::size_t count = static_cast<std::size_t>(table.FieldCount());
    // Runs to the longer of the two lists, so a surplus on either side is found. With 3 fields in
    // the table and 4 in the layout, the last round reports position 4 as missing.
    for (std::size_t i = 0; i < std::max(count, layout.size()); ++i) {
        const std::string position = std::to_string(i + 1);
        // Both length checks come before the access they guard, `Fields(i)` and `layout[i]`.
        if (i >= count)
            throw ZalvoError(formatMessage(msgLayoutFieldMissing, {fileName, position, describe(layout[i])}));
        const FieldDef& field = table.Fields(static_cast<int>(i)).Def();
        if (i >= layout.size())
            throw ZalvoError(formatMessage(msgLayoutFieldExtra, {fileName, position, describe(field)}));
        const FieldDef& expected = layout[i];
        if (field.name != expected.name || field.type != expected.type || field.size != expected.size)
            throw ZalvoError(formatMessage(msgLayoutFieldDiffers,
                                           {fileName, position, describe(field), describe(expected)}));
    }
}
