/*
 * Lists the kept copies with their verdicts, counts the records of the current data file, and puts
 * a chosen copy back. Listing and counting prefer what VerdictIndex has noted and read a file when
 * there is no note. A restore goes from findCopy, which turns a name given by the user into a
 * regular file inside the copies folder, to restoreCopy, which checks the contents and writes them
 * through SafeFileWriter. Refusals are thrown as ZalvoError with a formatted message.
 */
#include "data/CopyRestore.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include "data/CutFiles.h"
#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/KeptDataFiles.h"
#include "data/RecordLayouts.h"
#include "data/SafeFile.h"
#include "data/TableMessages.h"
#include "data/VersionCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path copiesFolderOf(const std::string& folder) {
    return fs::path(folder) / KeptCopies::folderName;
}

} // namespace

std::vector<CopyDescription> describeCopies(const std::string& folder, std::string_view dataFileName) {
    std::vector<CopyDescription> described;
    const std::string copiesFolder = copiesFolderOf(folder).string();
    for (const KeptDataFile& file : keptDataFiles()) {
        if (!dataFileName.empty() && dataFileName != file.name)
            continue;
        // Passed to listCopies to supply known verdicts and to judgeCopies to take new ones; it is
        // written back only when judgeCopies reports true.
        VerdictIndex index = VerdictIndex::read(copiesFolder, file.name);
        auto copies = KeptCopies::listCopies(copiesFolder, file.name, &index);
        // Copies of earlier versions are read once; what is learnt is kept for the next look, if the folder
        // lets us (a lister may not hold the folder, and a lost index costs only another read).
        if (KeptCopies::judgeCopies(copiesFolder, copies, index))
            index.write(copiesFolder, file.name, FileOps::system());
        std::reverse(copies.begin(), copies.end()); // newest first
        for (auto& copy : copies) {
            // Taken before the copy is moved from on the next line. A copy still without a verdict
            // counts as damaged, the default state, and so gets a problem text rather than a
            // record count.
            const KeptCopies::Verdict verdict = copy.verdict.value_or(KeptCopies::Verdict{});
            CopyDescription description{std::move(copy), std::nullopt, false, {}};
            if (verdict.whole())
                description.records = verdict.records;
            else if (verdict.state == KeptCopies::Verdict::State::Cut) {
                description.cut = true;
                description.problem = "está cortada: su última línea termina a medias, sin fin de línea";
            } else
                description.problem =
                    "no se puede leer entera o sus campos no son los de " + std::string(file.name);
            described.push_back(std::move(description));
        }
    }
    return described;
}

std::optional<int> currentRecords(const std::string& folder, std::string_view dataFileName) {
    const fs::path path = fs::path(folder) / dataFileName;
    std::error_code error;
    if (!fs::exists(path, error))
        return 0;
    // The save that wrote it noted what it holds: no need to read it again.
    if (const auto identity = identityOf(path.string()))
        if (const auto noted =
                VerdictIndex::read(copiesFolderOf(folder).string(), dataFileName).current(*identity))
            return noted->whole() ? std::optional<int>(noted->records) : std::nullopt;
    // Reached when there is no note for the file's present identity, so the file itself has to be
    // checked.
    const VersionCheck check = checkVersion(path.string(), dataFileName);
    if (!check.whole())
        return std::nullopt;
    return check.records;
}

KeptCopies::Copy findCopy(const std::string& folder, const std::string& name) {
    const fs::path given(name);
    // Always throws; the declared return type just lets each check be written as a single return
    // statement.
    const auto refuse = [&name](const char* why) -> KeptCopies::Copy {
        throw ZalvoError(
            formatMessage(msgCannotRestore, {name, formatMessage(why, {KeptCopies::folderName})}));
    };
    const auto copy = KeptCopies::parseCopyFileName(given.filename().string());
    if (!copy)
        return refuse(msgRestoreNotACopyName);
    std::error_code error;
    // Tested before canonical, which would resolve the link and hide that there was one.
    if (fs::is_symlink(copiesFolderOf(folder), error))
        return refuse(msgRestoreCopiesFolderIsLink);
    const fs::path copies = fs::canonical(copiesFolderOf(folder), error);
    if (error)
        return refuse(msgRestoreNoCopiesFolder);
    if (given.has_parent_path()) {
        // A relative path is taken from the current directory. Only the parent is resolved, so a
        // link in the last part is still there for lstat to see.
        const fs::path parent = fs::canonical(fs::absolute(given).parent_path(), error);
        if (error || parent != copies)
            return refuse(msgRestoreOnlyFromCopies);
    }
    struct stat info {};
    // Built from the resolved folder and the parsed name, not from the path as given.
    const fs::path path = copies / copy->fileName;
    // lstat describes a link itself instead of its target, so the regular-file test below turns
    // links away too.
    if (::lstat(path.c_str(), &info) != 0)
        return refuse(msgRestoreCopyMissing);
    if (!S_ISREG(info.st_mode))
        return refuse(msgRestoreNotARegularFile);
    KeptCopies::Copy found = *copy;
    // Parsing the name left the size at 0; this is the real one.
    found.size = static_cast<std::uintmax_t>(info.st_size);
    return found;
}

std::optional<std::string> restoreCopy(const std::string& folder, const KeptCopies::Copy& copy,
                                       CopyKeeper& keeper) {
    const std::string path = (copiesFolderOf(folder) / copy.fileName).string();
    // These bytes are what will be written, so they are read before the check and compared with
    // the file again after it.
    const std::string bytes = readWholeFile(path);
    const VersionCheck checked = checkVersion(path, copy.dataFileName);
    std::string problem = checked.problem;
    // The cut test works on the bytes in memory and speaks up only when checkVersion found
    // nothing, so its own message is kept.
    if (const FileCut cut = tableTextCut(bytes); problem.empty() && cut != FileCut::None)
        problem = formatMessage(msgCutVersion, {cutDescription(cut)});
    if (!problem.empty())
        throw ZalvoError(formatMessage(msgCannotRestore, {copy.fileName, problem}));
    // A difference means the verdict may belong to other contents than the bytes held here, so the
    // restore stops before a writer exists.
    if (readWholeFile(path) != bytes)
        throw ZalvoError(formatMessage(msgCopyChangedWhileRead, {copy.fileName}));

    const std::string target = (fs::path(folder) / copy.dataFileName).string();
    // The same check as every other writer of the data files: never over something that is not ours.
    requireReplaceableFile(target);
    SafeFileWriter file(target, copy.dataFileName, keeper);
    // The restore mark and the verdict must be given before commit, which finishes the save and
    // returns the name of the copy kept, if any.
    file.markAsRestore();
    file.describeWritten(KeptCopies::Verdict::wholeWith(checked.records));
    file.write(bytes);
    return file.commit();
}
