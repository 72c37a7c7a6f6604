#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/KeptCopies.h"
#include "data/SafeFile.h"
#include "data/TableTextFile.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using KeptCopies::Copy;
using KeptCopies::Stamp;

namespace {

Day dayOf(int year, unsigned month, unsigned day) {
    return *makeDay(year, month, day);
}

Copy copyOn(Day day, int second, std::uintmax_t size = 1, int sequence = 0) {
    Copy copy;
    copy.dataFileName = "Movimientos.DATA";
    copy.stamp = {day, second, sequence};
    copy.fileName = KeptCopies::copyFileName(copy.dataFileName, copy.stamp);
    copy.size = size;
    return copy;
}

std::set<std::string> namesKept(const std::vector<Copy>& copies, Day today) {
    std::set<std::string> kept;
    for (const Copy& copy : copies)
        kept.insert(copy.fileName);
    for (std::size_t index : KeptCopies::copiesToThin(copies, today, std::vector<bool>(copies.size(), true)))
        kept.erase(copies[index].fileName);
    return kept;
}

// A clock the test moves by hand.
struct TestClock {
    system_clock::time_point now = sys_days{dayOf(2026, 12, 15)} + hours(10);
    CopyKeeper::Clock clock() {
        return [this] { return now; };
    }
};

// Installs a keeper for the saves of one test and collects its warnings.
class KeeperScope {
public:
    explicit KeeperScope(TestClock& clock)
        : keeper_(clock.clock(), [this](const std::string& message) { warnings.push_back(message); }) {
        CopyKeeper::replaceForProcess(&keeper_);
    }
    ~KeeperScope() { CopyKeeper::replaceForProcess(nullptr); }
    std::vector<std::string> warnings;

private:
    CopyKeeper keeper_;
};

// The catalogue with one product whose name is the version number, always as long.
void saveVersion(const std::string& path, int version, FileOps& ops = FileOps::system()) {
    auto table = openTable(RecordLayouts::product());
    char name[16];
    std::snprintf(name, sizeof name, "P%06d", version);
    appendProduct(*table, name);
    SaveTextFile(*table, path, ops);
}

std::string versionBytes(int version) {
    TempFolder side;
    saveVersion(side.file("Productos.DATA"), version);
    return readBytes(side.file("Productos.DATA"));
}

} // namespace

TEST(KeptCopyNames, WriteAndReadBack) {
    const Stamp stamp{dayOf(2026, 12, 15), 10 * 3600 + 31 * 60 + 7, 0};
    EXPECT_EQ(KeptCopies::copyFileName("Movimientos.DATA", stamp), "Movimientos-2026-12-15T10-31-07.DATA");
    EXPECT_EQ(KeptCopies::copyFileName("Productos.DATA", {stamp.day, stamp.secondOfDay, 12}),
              "Productos-2026-12-15T10-31-07-12.DATA");
    const auto parsed = KeptCopies::parseCopyFileName("Movimientos-2026-12-15T10-31-07-1.DATA");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dataFileName, "Movimientos.DATA");
    EXPECT_EQ(parsed->stamp, (Stamp{stamp.day, stamp.secondOfDay, 1}));
    EXPECT_FALSE(parsed->beforeRestore);

    // The version a restore replaced says so in its name, and is still listed as a copy.
    const std::string marked =
        KeptCopies::copyFileName("Productos.DATA", {stamp.day, stamp.secondOfDay, 2}, true);
    EXPECT_EQ(marked, "Productos-2026-12-15T10-31-07-2-antes-de-restaurar.DATA");
    const auto markedCopy = KeptCopies::parseCopyFileName(marked);
    ASSERT_TRUE(markedCopy);
    EXPECT_TRUE(markedCopy->beforeRestore);
    EXPECT_EQ(markedCopy->stamp, (Stamp{stamp.day, stamp.secondOfDay, 2}));
    EXPECT_EQ(markedCopy->dataFileName, "Productos.DATA");
}

TEST(KeptCopyNames, OnlyTheNamesWeGiveAreCopies) {
    for (const char* name :
         {"Movimientos-2026-02-31T10-31-07.DATA", "Movimientos-2026-12-15T24-00-00.DATA",
          "Movimientos-2026-12-15T10-31-07-0.DATA", "Movimientos-2026-12-15T10-31-07-01.DATA",
          "Movimientos-2026-12-15T10-31-07-.DATA", "Movimientos-2026-12-15 10-31-07.DATA",
          "movtemp-2026-12-15T10-31-07.DATA", "Movimientos-2026-12-15T10-31-07.data", "Movimientos.DATA",
          "Productos-2026-12-15T10-31-07.DATA.zalvo-tmp-abcdef",
          "Movimientos-2026-12-15T10-31-07-antes-de-restaurar-1.DATA",
          "Movimientos-2026-12-15T10-31-07-antes.DATA",
          "Movimientos-2026-12-15T10-31-07-0-antes-de-restaurar.DATA"})
        EXPECT_FALSE(KeptCopies::parseCopyFileName(name)) << name;
    EXPECT_TRUE(KeptCopies::keepsCopiesOf("Movimientos.DATA"));
    EXPECT_TRUE(KeptCopies::keepsCopiesOf("Productos.DATA"));
    EXPECT_FALSE(KeptCopies::keepsCopiesOf("movtemp.DATA"));
}

TEST(KeptCopyThinning, NewestThirtyNewestOfEachRecentDayAndOfEachMonth) {
    const Day today = dayOf(2026, 12, 15);
    std::vector<Copy> copies = {
        copyOn(dayOf(2025, 11, 3), 100, 50), // newest of November 2025: kept (its size sets the budget)
        copyOn(dayOf(2026, 1, 10), 100),     // January 2026 has a newer one: removed
        copyOn(dayOf(2026, 1, 20), 100),     // newest of January: kept
        copyOn(dayOf(2026, 9, 10), 100),     // older than 90 days, September has a newer one: removed
        copyOn(dayOf(2026, 9, 17), 100),     // 89 days ago: newest of its day, kept
        copyOn(dayOf(2026, 9, 17), 50),      // the same day, older: removed
        copyOn(dayOf(2026, 12, 1), 100),     // an earlier copy of the same day: removed
        copyOn(dayOf(2026, 12, 1), 200),     // newest of its day: kept
    };
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.stamp < b.stamp; });
    for (int i = 0; i < 30; ++i)
        copies.push_back(copyOn(today, 60 * i));
    const auto kept = namesKept(copies, today);
    EXPECT_EQ(kept.size(), 34u);
    for (const Copy& expected : {copyOn(dayOf(2025, 11, 3), 100), copyOn(dayOf(2026, 1, 20), 100),
                                 copyOn(dayOf(2026, 9, 17), 100), copyOn(dayOf(2026, 12, 1), 200)})
        EXPECT_TRUE(kept.count(expected.fileName)) << expected.fileName;
    for (const Copy& removed : {copyOn(dayOf(2026, 1, 10), 100), copyOn(dayOf(2026, 9, 10), 100),
                                copyOn(dayOf(2026, 9, 17), 50), copyOn(dayOf(2026, 12, 1), 100)})
        EXPECT_FALSE(kept.count(removed.fileName)) << removed.fileName;
}

TEST(KeptCopyThinning, TheSizeBudgetFollowsTheLargestWholeVersion) {
    const Day today = dayOf(2026, 12, 15);
    // Copies of one day, oldest first: each a size, whether it loads whole, and whether a restore kept it.
    struct CopyShape {
        std::uintmax_t size;
        bool whole = true;
        bool beforeRestore = false;
    };
    const auto repeat = [](int count, CopyShape shape) {
        return std::vector<CopyShape>(static_cast<std::size_t>(count), shape);
    };
    const auto join = [](std::vector<std::vector<CopyShape>> parts) {
        std::vector<CopyShape> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto upTo = [](std::size_t count) { // the indexes 0 to count - 1
        std::vector<std::size_t> indexes;
        for (std::size_t i = 0; i < count; ++i)
            indexes.push_back(i);
        return indexes;
    };
    struct Case {
        const char* what;
        std::vector<CopyShape> copies;
        std::vector<std::size_t> removed;
    } cases[] = {
        {"20 of one size fill the budget", repeat(20, {10}), {}},
        {"25 of one size: the oldest 5 go", repeat(25, {10}), upTo(5)},
        {"the file shrank to nothing: its empty version takes no copy with it",
         join({repeat(5, {500}), repeat(1, {0, false})}),
         {}},
        {"an old large version keeps the budget up for small ones",
         join({repeat(1, {400}), repeat(24, {10})}),
         {}},
        {"large damaged versions neither raise the budget nor count in it, and the budget leaves them",
         join({repeat(3, {5000, false}), repeat(25, {10})}),
         {3, 4, 5, 6, 7}},
        {"damaged versions never push whole ones out of the newest 30",
         join({repeat(1, {400}), repeat(31, {10}), repeat(5, {1, false})}),
         {0, 1}},
        {"the newest copy kept before a restore stays, older ones are ordinary",
         join({repeat(2, {400, true, true}), repeat(33, {10})}),
         {0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Copy> copies;
        std::vector<bool> whole;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            copies.push_back(copyOn(today, static_cast<int>(i), c.copies[i].size));
            copies.back().beforeRestore = c.copies[i].beforeRestore;
            whole.push_back(c.copies[i].whole);
        }
        EXPECT_EQ(KeptCopies::copiesToThin(copies, today, whole), c.removed) << c.what;
    }
}

TEST(KeptCopies, EachSaveKeepsTheVersionItReplaces) {
    TempFolder folder;
    TestClock clock;
    KeeperScope scope(clock);
    const std::string data = folder.file("Productos.DATA");
    saveVersion(data, 1); // nothing to keep yet
    EXPECT_FALSE(fs::exists(folder.path() / "copias"));
    saveVersion(data, 2);
    saveVersion(data, 3); // the same second: a sequence number
    clock.now += seconds(1);
    saveVersion(data, 4);
    const auto copies = KeptCopies::listCopies(folder.file("copias"));
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].fileName, "Productos-2026-12-15T10-00-00.DATA");
    EXPECT_EQ(copies[1].fileName, "Productos-2026-12-15T10-00-00-1.DATA");
    EXPECT_EQ(copies[2].fileName, "Productos-2026-12-15T10-00-01.DATA");
    for (int version = 1; version <= 3; ++version)
        EXPECT_EQ(readBytes(folder.file("copias/" + copies[version - 1].fileName)), versionBytes(version));
    EXPECT_EQ(readBytes(data), versionBytes(4));
    EXPECT_TRUE(scope.warnings.empty());

    // The report extract is not a data file: it gets none.
    saveVersion(folder.file("movtemp.DATA"), 1);
    saveVersion(folder.file("movtemp.DATA"), 2);
    EXPECT_EQ(KeptCopies::listCopies(folder.file("copias")).size(), 3u);
}

TEST(KeptCopies, ManySavesLeaveTheNewestTwentyOfAFileOfOneSize) {
    TempFolder folder;
    TestClock clock;
    KeeperScope scope(clock);
    const std::string data = folder.file("Productos.DATA");
    // One save an hour; every version has the same size, so twenty copies fill the budget.
    const int saves = 60;
    for (int version = 1; version <= saves; ++version) {
        saveVersion(data, version);
        clock.now += hours(1);
    }
    const auto copies = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA");
    ASSERT_EQ(copies.size(), 20u);
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(readBytes(folder.file("copias/" + copies[i].fileName)),
                  versionBytes(saves - 20 + static_cast<int>(i)));
    // Thinning leaves what is not a copy of ours alone.
    writeBytes(folder.file("copias/nota.txt"), "mía");
    writeBytes(folder.file("copias/Productos-2000-01-01T00-00-00.DATA.bak"), "mía");
    saveVersion(data, saves + 1);
    EXPECT_TRUE(fs::exists(folder.file("copias/nota.txt")));
    EXPECT_TRUE(fs::exists(folder.file("copias/Productos-2000-01-01T00-00-00.DATA.bak")));
}

namespace {

// Links fail as on a file system without them; from the first link on, writes may fail as on a full disk.
class NoLinkOps : public FileOps {
public:
    bool diskFullAfterLink = false;
    bool failing = false;
    int link(const char*, const char*) override {
        failing = diskFullAfterLink;
        errno = EXDEV;
        return -1;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (failing) {
            errno = ENOSPC;
            return -1;
        }
        return FileOps::write(fd, data, size);
    }
};

} // namespace

TEST(KeptCopies, WhereLinksAreImpossibleTheBytesAreCopied) {
    TempFolder folder;
    TestClock clock;
    KeeperScope scope(clock);
    NoLinkOps ops;
    const std::string data = folder.file("Productos.DATA");
    saveVersion(data, 1, ops);
    ::chmod(data.c_str(), 0640);
    saveVersion(data, 2, ops);
    const auto copies = KeptCopies::listCopies(folder.file("copias"));
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = folder.file("copias/" + copies[0].fileName);
    EXPECT_EQ(readBytes(copy), versionBytes(1));
    // The copy is the version as it was, its permissions too (as a link would have kept them).
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(scope.warnings.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("copias")), fs::directory_iterator()), 1);
}

TEST(KeptCopies, ACopyThatCannotBeKeptLetsTheSaveHappenAndWarnsOnce) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> spoil;
        const char* reason;
        bool diskFull = false;
        bool link = false; // the warning says to remove it, and removing it mends the copies
    } cases[] = {
        {"copias is a file", [](const TempFolder& f) { writeBytes(f.file("copias"), "x"); },
         "hay un archivo con ese nombre"},
        {"full disk", [](const TempFolder&) {}, "no queda espacio en el disco", true},
        {"copias links to another folder's copies",
         [](const TempFolder& f) {
             fs::create_directory(f.file("otra"));
             fs::create_directory_symlink(f.file("otra"), f.file("copias"));
         },
         "es un enlace simbólico y no una carpeta propia", false, true},
        {"copias is a dangling link",
         [](const TempFolder& f) { fs::create_directory_symlink(f.file("ninguna"), f.file("copias")); },
         "es un enlace simbólico roto", false, true},
        {"read-only copias",
         [](const TempFolder& f) {
             fs::create_directory(f.file("copias"));
             ::chmod(f.file("copias").c_str(), 0555);
         },
         "no hay permiso"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "read-only copias" && ::geteuid() == 0)
            continue; // permission bits do not stop root
        TempFolder folder;
        TestClock clock;
        KeeperScope scope(clock);
        NoLinkOps ops;
        ops.diskFullAfterLink = c.diskFull;
        const std::string data = folder.file("Productos.DATA");
        saveVersion(data, 1);
        c.spoil(folder);
        for (int version = 2; version <= 3; ++version) {
            ops.failing = false;
            if (c.diskFull)
                saveVersion(data, version, ops);
            else
                saveVersion(data, version);
            EXPECT_EQ(readBytes(data), versionBytes(version)) << c.what;
        }
        ASSERT_EQ(scope.warnings.size(), 1u) << c.what;
        EXPECT_NE(scope.warnings[0].find("Productos.DATA"), std::string::npos) << scope.warnings[0];
        EXPECT_NE(scope.warnings[0].find(c.reason), std::string::npos) << scope.warnings[0];
        const std::string remedy =
            "borre el enlace copias; se creará una carpeta propia en el siguiente guardado";
        EXPECT_EQ(scope.warnings[0].find(remedy) != std::string::npos, c.link) << scope.warnings[0];
        EXPECT_TRUE(KeptCopies::listCopies(folder.file("copias")).empty()) << c.what;
        if (c.link) {
            fs::remove(folder.file("copias"));
            saveVersion(data, 4);
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder.file("copias")))) << c.what;
            EXPECT_EQ(KeptCopies::listCopies(folder.file("copias")).size(), 1u) << c.what;
            continue;
        }
        if (fs::is_directory(folder.file("copias"))) {
            for (const auto& entry : fs::directory_iterator(folder.file("copias")))
                ADD_FAILURE() << c.what << ": left " << entry.path();
            ::chmod(folder.file("copias").c_str(), 0755);
        }
    }
}
