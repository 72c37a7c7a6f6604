#include "data/KeptCopies.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/RecordLayouts.h"
#include "data/SafeFile.h"
#include "data/TempFile.h"
#include "data/VersionCheck.h"

namespace fs = std::filesystem;

namespace KeptCopies {

namespace {

constexpr std::string_view dataSuffix = ".DATA";
constexpr std::size_t stampLength = 19; // 2026-12-15T10-31-07

constexpr std::string_view restoreMark = beforeRestoreMark;
constexpr int copiesKeptByCount = 30;
constexpr std::size_t copiesNeverOverBudget = 10;
constexpr int daysKeptDaily = 90;
constexpr std::uintmax_t sizeFactor = 20;

void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

bool keepsCopiesOf(std::string_view dataFileName) {
    for (std::string_view kept : DataFiles::kept)
        if (dataFileName == kept)
            return true;
    return false;
}

Stamp localStamp(std::chrono::system_clock::time_point when, int sequence) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const auto day = makeDay(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday));
    return {day.value_or(Day{}), local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59),
            sequence};
}

std::string copyFileName(std::string_view dataFileName, const Stamp& stamp, bool beforeRestore) {
    std::string name(dataFileName.substr(0, dataFileName.size() - dataSuffix.size()));
    const std::chrono::year_month_day date{stamp.day};
    name += '-';
    appendNumber(name, static_cast<int>(date.year()), 4);
    name += '-';
    appendNumber(name, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    name += '-';
    appendNumber(name, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    name += 'T';
    appendNumber(name, stamp.secondOfDay / 3600, 2);
    name += '-';
    appendNumber(name, stamp.secondOfDay / 60 % 60, 2);
    name += '-';
    appendNumber(name, stamp.secondOfDay % 60, 2);
    if (stamp.sequence > 0) {
        name += '-';
        name += std::to_string(stamp.sequence);
    }
    if (beforeRestore)
        name += restoreMark;
    name += dataSuffix;
    return name;
}

std::optional<Copy> parseCopyFileName(std::string_view fileName) {
    for (std::string_view dataFile : DataFiles::kept) {
        const std::string_view stem = dataFile.substr(0, dataFile.size() - dataSuffix.size());
        if (fileName.size() < stem.size() + 1 + stampLength + dataSuffix.size() ||
            !fileName.starts_with(stem) || fileName[stem.size()] != '-' || !fileName.ends_with(dataSuffix))
            continue;
        const std::string_view stamp = fileName.substr(stem.size() + 1, stampLength);
        const auto year = digitsAt(stamp, 0, 4), month = digitsAt(stamp, 5, 2), day = digitsAt(stamp, 8, 2);
        const auto hour = digitsAt(stamp, 11, 2), minute = digitsAt(stamp, 14, 2),
                   second = digitsAt(stamp, 17, 2);
        if (!year || !month || !day || !hour || !minute || !second || stamp[4] != '-' || stamp[7] != '-' ||
            stamp[10] != 'T' || stamp[13] != '-' || stamp[16] != '-' || *hour > 23 || *minute > 59 ||
            *second > 59)
            return std::nullopt;
        const auto date = makeDay(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
        if (!date)
            return std::nullopt;
        std::string_view rest = fileName.substr(stem.size() + 1 + stampLength);
        rest.remove_suffix(dataSuffix.size());
        const bool beforeRestore = rest.ends_with(restoreMark);
        if (beforeRestore)
            rest.remove_suffix(restoreMark.size());
        int sequence = 0;
        if (!rest.empty()) {
            // "-N" with N from 1, written without leading zeros, so each copy has one name only.
            if (rest.size() < 2 || rest[0] != '-' || rest[1] == '0' || rest.size() > 7)
                return std::nullopt;
            const auto parsed = std::from_chars(rest.data() + 1, rest.data() + rest.size(), sequence);
            if (parsed.ec != std::errc{} || parsed.ptr != rest.data() + rest.size())
                return std::nullopt;
        }
        return Copy{std::string(fileName),
                    std::string(dataFile),
                    {*date, *hour * 3600 + *minute * 60 + *second, sequence},
                    0,
                    beforeRestore};
    }
    return std::nullopt;
}

std::vector<Copy> listCopies(const std::string& copiesFolder, std::string_view dataFileName) {
    std::vector<Copy> copies;
    struct stat folder {};
    if (::lstat(copiesFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return copies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(copiesFolder, error)) {
        // A link in the folder is nobody's copy: we neither list nor remove what it points at.
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        auto copy = parseCopyFileName(entry.path().filename().string());
        if (!copy || (!dataFileName.empty() && copy->dataFileName != dataFileName))
            continue;
        copy->size = entry.file_size(error);
        if (error)
            continue;
        copies.push_back(std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return std::tie(a.stamp, a.dataFileName) < std::tie(b.stamp, b.dataFileName);
    });
    return copies;
}

namespace {

// Marks in `kept` the copies among `group` (indexes, oldest first) that age alone keeps: the newest 30,
// the newest of each of the last 90 days and the newest of each month.
void keepByAge(const std::vector<Copy>& copies, const std::vector<std::size_t>& group, Day today,
               std::vector<bool>& kept) {
    const std::size_t count = group.size();
    for (std::size_t i = count > copiesKeptByCount ? count - copiesKeptByCount : 0; i < count; ++i)
        kept[group[i]] = true;
    // Oldest first, so the last copy seen of a day or a month is its newest.
    std::map<Day, std::size_t> newestOfDay;
    std::map<std::pair<int, unsigned>, std::size_t> newestOfMonth;
    for (std::size_t index : group) {
        const Day day = copies[index].stamp.day;
        const std::chrono::year_month_day date{day};
        newestOfDay[day] = index;
        newestOfMonth[{static_cast<int>(date.year()), static_cast<unsigned>(date.month())}] = index;
    }
    for (const auto& [day, index] : newestOfDay)
        if ((today - day).count() < daysKeptDaily)
            kept[index] = true;
    for (const auto& entry : newestOfMonth)
        kept[entry.second] = true;
}

} // namespace

std::vector<std::size_t> copiesToThin(const std::vector<Copy>& copies, Day today,
                                      const std::vector<bool>& whole) {
    const std::size_t count = copies.size();
    std::vector<std::size_t> wholeOnes, others;
    for (std::size_t i = 0; i < count; ++i)
        (i < whole.size() && whole[i] ? wholeOnes : others).push_back(i);
    std::vector<bool> kept(count, false);
    keepByAge(copies, wholeOnes, today, kept);
    keepByAge(copies, others, today, kept);

    std::vector<bool> overBudgetKept(count, false);
    for (std::size_t i = wholeOnes.size() > copiesNeverOverBudget ? wholeOnes.size() - copiesNeverOverBudget
                                                                  : 0;
         i < wholeOnes.size(); ++i)
        overBudgetKept[wholeOnes[i]] = true;
    for (std::size_t i = count; i-- > 0;)
        if (copies[i].beforeRestore) {
            kept[i] = overBudgetKept[i] = true;
            break;
        }

    std::uintmax_t largest = 0;
    std::uintmax_t total = 0;
    for (std::size_t index : wholeOnes) {
        largest = std::max(largest, copies[index].size);
        if (kept[index])
            total += copies[index].size;
    }
    const std::uintmax_t budget = sizeFactor * largest;
    for (std::size_t index : wholeOnes) {
        if (total <= budget)
            break;
        if (kept[index] && !overBudgetKept[index]) {
            kept[index] = false;
            total -= copies[index].size;
        }
    }
    std::vector<std::size_t> removed;
    for (std::size_t i = 0; i < count; ++i)
        if (!kept[i])
            removed.push_back(i);
    return removed;
}

} // namespace KeptCopies

namespace {

// Errors of link() that mean "this file system (or pair of them) cannot link", not "cannot write".
bool linkImpossible(int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOSYS;
}

// Copies the rest of `source` into `target`; returns 0 or the errno of the failure.
int copyBytes(int source, int target, FileOps& ops) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ops.write(target, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : ENOSPC;
            done += written;
        }
    }
}

// Copies `from` to `to` through a temporary file in `to`'s folder, so a copy is whole or absent, and one
// killed half-way is a dead writer's leftover for the next clean-up. Returns 0 or the errno of the failure.
int copyWhole(const std::string& from, const fs::path& to, FileOps& ops) {
    const FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return errno;
    int error = 0;
    try {
        TempFile copy(to.parent_path().string(), to.filename().string(), to.string(), ops);
        copy.keepPermissionsOf(from, true); // as a link would: the copy is the version, bits included
        error = copyBytes(source.get(), copy.descriptor(), ops);
        // Flushed here, where the cause of a failure is still known; the commit's own flush is then quick.
        if (error == 0 && ops.fsync(copy.descriptor()) != 0)
            error = errno;
        if (error == 0)
            copy.commitOver(to.string());
    } catch (const EFileError&) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

std::string reasonOf(int error) {
    switch (error) {
    case ENOTDIR:
    case EEXIST:
        return "hay un archivo con ese nombre en lugar de una carpeta";
    case ENOSPC:
    case EDQUOT:
        return "no queda espacio en el disco";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no hay permiso para escribir en ella";
    default:
        return "error del sistema " + std::to_string(error);
    }
}

CopyKeeper* replacedKeeper = nullptr;

} // namespace

CopyKeeper::CopyKeeper(Clock clock, Warning warning)
    : clock_(std::move(clock)), warning_(std::move(warning)) {}

CopyKeeper& CopyKeeper::forProcess() {
    static CopyKeeper keeper;
    return replacedKeeper ? *replacedKeeper : keeper;
}

void CopyKeeper::replaceForProcess(CopyKeeper* keeper) {
    replacedKeeper = keeper;
}

void CopyKeeper::warnOnce(const std::string& dataFileName, const std::string& reason) {
    if (warned_)
        return;
    warned_ = true;
    if (warning_)
        warning_(
            formatMessage("No se ha podido guardar una copia de %s en la carpeta %s (%s). Los datos sí se "
                          "han guardado, pero sin copia de la versión anterior.",
                          {dataFileName, KeptCopies::folderName, reason}));
}

namespace {

// Why `folder` cannot hold copies, or nothing when it is a real folder (made here when missing). A link
// is refused even to a folder: the copies would mix with another folder's, and each folder's thinning
// would remove the other's.
std::optional<std::string> copiesFolderProblem(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return reasonOf(errno);
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return reasonOf(errno);
        if (::lstat(folder.c_str(), &info) != 0)
            return reasonOf(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(folder.c_str(), &target) != 0)
            return std::string("es un enlace simbólico roto, que no lleva a ninguna carpeta");
        return std::string("es un enlace simbólico y no una carpeta propia de esta carpeta de datos");
    }
    if (!S_ISDIR(info.st_mode))
        return reasonOf(ENOTDIR);
    return std::nullopt;
}

} // namespace

std::optional<std::string> CopyKeeper::keep(const std::string& dataPath, const std::string& realFile,
                                            FileOps& ops, bool beforeRestore) {
    const fs::path data(dataPath);
    const std::string dataFileName = data.filename().string();
    if (!KeptCopies::keepsCopiesOf(dataFileName))
        return std::nullopt;
    struct stat info {};
    if (::stat(realFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt; // nothing to keep yet (the first save), or nothing a save would replace
    const fs::path folder = data.parent_path() / KeptCopies::folderName;
    if (const auto problem = copiesFolderProblem(folder)) {
        warnOnce(dataFileName, *problem);
        return std::nullopt;
    }
    removeLeftoverTempFiles(folder.string()); // a copy killed half-way; we hold the folder

    const auto now = clock_();
    fs::path copy;
    for (int sequence = 0;; ++sequence) {
        if (sequence > 100000) {
            warnOnce(dataFileName, reasonOf(EEXIST));
            return std::nullopt;
        }
        // A stamp names one copy only, with the restore's mark or without it.
        const auto stamp = KeptCopies::localStamp(now, sequence);
        struct stat existing {};
        if (::lstat((folder / KeptCopies::copyFileName(dataFileName, stamp, !beforeRestore)).c_str(),
                    &existing) == 0)
            continue;
        copy = folder / KeptCopies::copyFileName(dataFileName, stamp, beforeRestore);
        if (::lstat(copy.c_str(), &existing) == 0)
            continue;
        if (ops.link(realFile.c_str(), copy.c_str()) == 0)
            break;
        const int error = errno;
        if (error == EEXIST)
            continue;
        const int copied = linkImpossible(error) ? copyWhole(realFile, copy, ops) : error;
        if (copied == 0)
            break;
        warnOnce(dataFileName, reasonOf(copied));
        return std::nullopt;
    }
    // The copy's name must reach the disk before the save's rename can.
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.valid())
        ops.fsync(folderFd.get());

    // Every copy is judged before any goes, so a kill part-way only leaves some that should have gone.
    const auto copies = KeptCopies::listCopies(folder.string(), dataFileName);
    std::vector<bool> whole;
    whole.reserve(copies.size());
    for (const auto& kept : copies)
        whole.push_back(checkVersion((folder / kept.fileName).string(), dataFileName).whole());
    const auto today = KeptCopies::localStamp(now).day;
    for (std::size_t index : KeptCopies::copiesToThin(copies, today, whole))
        ops.unlink((folder / copies[index].fileName).c_str());
    return copy.string();
}
