/*
 * Checks the copies that a save leaves of the version it replaces: their file names, which ones
 * are retained, and what happens when a copy cannot be made. Saves go through saveVersion, which
 * writes a catalogue whose content depends only on a version number, so a copy can be recognised
 * by comparing its bytes with versionBytes. TestKeeper joins a CopyKeeper to a hand-moved clock
 * and gathers its warnings, while NoLinkOps stands in for the file operations to make links, and
 * if asked later writes, fail. Copies land in the folder copias beside the data file, where
 * listCopies finds them.
 */
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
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

// A clock the test moves by hand.
struct TestClock {
    system_clock::time_point now = sys_days{*makeDay(2026, 12, 15)} + hours(10);
    // The returned function holds a pointer to this clock, so the keeper sees later changes to
    // now, and the clock must outlive the keeper and stay where it is.
    CopyKeeper::Clock clock() {
        return [this] { return now; };
    }
};

// The keeper of one test's saves, on its clock, with the warnings it gave.
struct TestKeeper {
    explicit TestKeeper(TestClock& clock)
        : keeper(clock.clock(), [this](const std::string& message) { warnings.push_back(message); }) {}
    // The keeper's warning callback points at this object; a copy would go on reporting into the
    // original's list.
    TestKeeper(const TestKeeper&) = delete;
    TestKeeper& operator=(const TestKeeper&) = delete;
    ~TestKeeper() = default;
    // Declared before keeper, so the list exists before the callback that fills it and is
    // destroyed after it.
    std::vector<std::string> warnings;
    CopyKeeper keeper;
};

// The catalogue with one product whose name is the version number, always as long.
void saveVersion(const std::string& path, int version, CopyKeeper& keeper, FileOps& ops = FileOps::system()) {
    auto table = openTable(RecordLayouts::product());
    char name[16];
    std::snprintf(name, sizeof name, "P%06d", version);
    appendProduct(*table, name);
    SaveTextFile(*table, path, keeper, ops);
}

// Saves into a folder of its own, so making the expected bytes neither replaces a file of the test
// nor leaves a copy among those being counted.
std::string versionBytes(int version) {
    TempFolder side;
    CopyKeeper keeper;
    saveVersion(side.file("Productos.DATA"), version, keeper);
    return readBytes(side.file("Productos.DATA"));
}

// The time is given as seconds since midnight: 10 * 3600 + 31 * 60 + 7 is 37867, which a file name
// shows as 10-31-07.
KeptCopies::Stamp stampOf(int year, unsigned month, unsigned day, int second) {
    return {*makeDay(year, month, day), second};
}

} // namespace

TEST(KeptCopyNames, WriteAndReadBack) {
    const KeptCopies::NewCopy made{stampOf(2026, 12, 15, 10 * 3600 + 31 * 60 + 7),
                                   123,
                                   KeptCopies::Verdict::wholeWith(428),
                                   43210,
                                   false,
                                   false};
    EXPECT_EQ(KeptCopies::copyFileName("Movimientos.DATA", made),
              "Movimientos-2026-12-15T10-31-07-n123-428reg-43210b.DATA");
    KeptCopies::NewCopy marked = made;
    // A cut file has no record count to show, so the word cortada takes the place of 428reg, while
    // the size stays.
    marked.verdict = {KeptCopies::Verdict::State::Cut, 0};
    // With both marks set, luego-menos comes before antes-de-restaurar. The parser refuses the
    // opposite order, so this order is part of the format.
    marked.followedByFewer = marked.beforeRestore = true;
    EXPECT_EQ(KeptCopies::copyFileName("Productos.DATA", marked),
              "Productos-2026-12-15T10-31-07-n123-cortada-43210b-luego-menos-antes-de-restaurar.DATA");

    struct Case {
        const char* name;
        std::uint64_t sequence;
        // Empty means that the name says nothing about the content. That differs from a default
        // Verdict, which is the damaged one, written danada.
        std::optional<KeptCopies::Verdict> verdict;
        std::uintmax_t namedSize;
        // The plain number after the time in the older names, 0 when there is none. It is kept
        // apart from sequence, which is read from the part that starts with n.
        int earlierNumber;
        bool followedByFewer, beforeRestore;
    } cases[] = {
        {"Movimientos-2026-12-15T10-31-07-n123-428reg-43210b.DATA", 123, KeptCopies::Verdict::wholeWith(428),
         43210, 0, false, false},
        {"Movimientos-2026-12-15T10-31-07-n9-0reg-0b-luego-menos.DATA", 9, KeptCopies::Verdict::wholeWith(0),
         0, 0, true, false},
        {"Productos-2026-12-15T10-31-07-n2-danada-0b-antes-de-restaurar.DATA", 2, KeptCopies::Verdict{}, 0, 0,
         false, true},
        // Names of earlier versions of the program: copies without a verdict, before every numbered one.
        {"Movimientos-2026-12-15T10-31-07.DATA", 0, std::nullopt, 0, 0, false, false},
        {"Movimientos-2026-12-15T10-31-07-1.DATA", 0, std::nullopt, 0, 1, false, false},
        {"Productos-2026-12-15T10-31-07-2-antes-de-restaurar.DATA", 0, std::nullopt, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        const auto parsed = KeptCopies::parseCopyFileName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->stamp, stampOf(2026, 12, 15, 10 * 3600 + 31 * 60 + 7)) << c.name;
        EXPECT_EQ(parsed->sequence, c.sequence) << c.name;
        EXPECT_EQ(parsed->verdict, c.verdict) << c.name;
        EXPECT_EQ(parsed->namedSize, c.namedSize) << c.name;
        EXPECT_EQ(parsed->earlierNumber, c.earlierNumber) << c.name;
        EXPECT_EQ(parsed->followedByFewer, c.followedByFewer) << c.name;
        EXPECT_EQ(parsed->beforeRestore, c.beforeRestore) << c.name;
    }
}

TEST(KeptCopyNames, OnlyTheNamesWeGiveAreCopies) {
    // Parsing is strict, so that a file which merely resembles a copy is not taken for one. The
    // names fail on impossible dates and hours, on zero or zero-padded numbers, on a missing size,
    // on unknown words, on marks out of order, and on a sequence of twenty nines, which is more
    // than 64 bits can hold.
    for (const char* name :
         {"Movimientos-2026-02-31T10-31-07.DATA",
          "Movimientos-2026-12-15T24-00-00.DATA",
          "Movimientos-2026-12-15T10-31-07-0.DATA",
          "Movimientos-2026-12-15T10-31-07-01.DATA",
          "Movimientos-2026-12-15T10-31-07-.DATA",
          "Movimientos-2026-12-15 10-31-07.DATA",
          "movtemp-2026-12-15T10-31-07.DATA",
          "Movimientos-2026-12-15T10-31-07.data",
          "Movimientos.DATA",
          "Productos-2026-12-15T10-31-07.DATA.zalvo-tmp-abcdef",
          "Movimientos-2026-12-15T10-31-07-antes-de-restaurar-1.DATA",
          "Movimientos-2026-12-15T10-31-07-antes.DATA",
          "Movimientos-2026-12-15T10-31-07-0-antes-de-restaurar.DATA",
          "Movimientos-2026-12-15T10-31-07-n0-5reg-10b.DATA",
          "Movimientos-2026-12-15T10-31-07-n01-5reg-10b.DATA",
          "Movimientos-2026-12-15T10-31-07-n1-05reg-10b.DATA",
          "Movimientos-2026-12-15T10-31-07-n1-5reg-010b.DATA",
          "Movimientos-2026-12-15T10-31-07-n1-5reg.DATA",
          "Movimientos-2026-12-15T10-31-07-n1-rota-10b.DATA",
          "Movimientos-2026-12-15T10-31-07-n1-5reg-10b-antes-de-restaurar-luego-menos.DATA",
          "Movimientos-2026-12-15T10-31-07-n99999999999999999999-5reg-10b.DATA"})
        EXPECT_FALSE(KeptCopies::parseCopyFileName(name)) << name;
    EXPECT_TRUE(KeptCopies::keepsCopiesOf("Movimientos.DATA"));
    EXPECT_TRUE(KeptCopies::keepsCopiesOf("Productos.DATA"));
    EXPECT_FALSE(KeptCopies::keepsCopiesOf("movtemp.DATA"));
}

TEST(KeptCopies, EachSaveKeepsTheVersionItReplaces) {
    TempFolder folder;
    TestClock clock;
    TestKeeper keeping(clock);
    const std::string data = folder.file("Productos.DATA");
    saveVersion(data, 1, keeping.keeper); // nothing to keep yet
    // The first save replaces nothing, so not even the folder is created.
    EXPECT_FALSE(fs::exists(folder.path() / "copias"));
    saveVersion(data, 2, keeping.keeper);
    saveVersion(data, 3, keeping.keeper); // the same second: a sequence number
    clock.now += seconds(1);
    saveVersion(data, 4, keeping.keeper);
    const auto copies = KeptCopies::listCopies(folder.file("copias"));
    ASSERT_EQ(copies.size(), 3u);
    // Every version has the same length, since the number is padded to six digits, so one size
    // serves for all three names.
    const std::string size = std::to_string(versionBytes(1).size());
    // The stamp is the time of the save that replaced the version, not of the one that wrote it.
    // Versions 1 and 2 are replaced at 10:00:00 and told apart by n1 and n2; version 3 is replaced
    // one second later and the sequence goes on to n3.
    EXPECT_EQ(copies[0].fileName, "Productos-2026-12-15T10-00-00-n1-1reg-" + size + "b.DATA");
    EXPECT_EQ(copies[1].fileName, "Productos-2026-12-15T10-00-00-n2-1reg-" + size + "b.DATA");
    EXPECT_EQ(copies[2].fileName, "Productos-2026-12-15T10-00-01-n3-1reg-" + size + "b.DATA");
    for (int version = 1; version <= 3; ++version)
        EXPECT_EQ(readBytes(folder.file("copias/" + copies[version - 1].fileName)), versionBytes(version));
    EXPECT_EQ(readBytes(data), versionBytes(4));
    EXPECT_TRUE(keeping.warnings.empty());

    // The report extract is not a data file: it gets none.
    saveVersion(folder.file("movtemp.DATA"), 1, keeping.keeper);
    // The second save does replace a file, so it would add a fourth copy if this name were one
    // that gets copies.
    saveVersion(folder.file("movtemp.DATA"), 2, keeping.keeper);
    EXPECT_EQ(KeptCopies::listCopies(folder.file("copias")).size(), 3u);
}

// Two runs in one process, each with its keeper: a copy is named by the clock of the keeper its save was
// given, and a copy that cannot be kept is told to that keeper alone, once for each keeper.
TEST(KeptCopies, EachSaveKeepsThroughTheKeeperItIsGiven) {
    TestClock winter;
    TestClock spring;
    spring.now = sys_days{*makeDay(2027, 3, 1)} + hours(8);
    TestKeeper first(winter);
    TestKeeper second(spring);
    TempFolder folder;
    const std::string data = folder.file("Productos.DATA");
    saveVersion(data, 1, first.keeper);
    saveVersion(data, 2, second.keeper); // keeps version 1
    saveVersion(data, 3, first.keeper);  // keeps version 2
    // Copies are matched by content and not by position, because the clocks run against the order
    // of saving: version 1 is stamped in 2027 and version 2 in 2026.
    std::map<int, Stamp> stampOfVersion;
    for (const Copy& copy : KeptCopies::listCopies(folder.file("copias")))
        for (int version = 1; version <= 2; ++version)
            if (readBytes(folder.file("copias/" + copy.fileName)) == versionBytes(version))
                stampOfVersion[version] = copy.stamp;
    EXPECT_EQ(stampOfVersion, (std::map<int, Stamp>{{1, stampOf(2027, 3, 1, 8 * 3600)},
                                                    {2, stampOf(2026, 12, 15, 10 * 3600)}}));

    TempFolder blocked;
    // A plain file under the folder's name makes it impossible to create copias, so each save that
    // replaces something fails to keep its copy.
    writeBytes(blocked.file("copias"), "x");
    const std::string spoilt = blocked.file("Productos.DATA");
    saveVersion(spoilt, 1, second.keeper);
    saveVersion(spoilt, 2, second.keeper);
    saveVersion(spoilt, 3, second.keeper);
    // The first of the three saves had nothing to keep; the other two both failed, yet only one
    // warning came.
    EXPECT_EQ(second.warnings.size(), 1u);
    EXPECT_TRUE(first.warnings.empty());
    // The other keeper has not warned yet, so it gives its own warning for the same folder, and
    // the count of the second stays at one.
    saveVersion(spoilt, 4, first.keeper);
    EXPECT_EQ(first.warnings.size(), 1u);
    EXPECT_EQ(second.warnings.size(), 1u);
}

TEST(KeptCopies, ManySavesKeepTheNewestTenAndOnePerDayAndLeaveOtherFilesAlone) {
    TempFolder folder;
    TestClock clock;
    TestKeeper keeping(clock);
    const std::string data = folder.file("Productos.DATA");
    // One save an hour for two and a half days, from 10:00 on the first.
    const int saves = 60;
    writeBytes(folder.file("nota.txt"), "");
    fs::create_directory(folder.file("copias"));
    writeBytes(folder.file("copias/nota.txt"), "mía");
    // This name begins like a very old copy. A looser match would make it the first candidate for
    // removal.
    writeBytes(folder.file("copias/Productos-2000-01-01T00-00-00.DATA.bak"), "mía");
    for (int version = 1; version <= saves; ++version) {
        saveVersion(data, version, keeping.keeper);
        clock.now += hours(1);
    }
    // Version v is saved v - 1 hours after 10:00 on the 15th. Version 14 is saved at 23:00 that
    // day and so keeps 13 as the last copy of the 15th; version 38 does the same for 37 on the
    // 16th. Save 60 falls at 21:00 on the 17th and keeps 59, so the newest ten are 50 to 59.
    const auto copies = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA");
    std::vector<std::string> held;
    held.reserve(copies.size());
    for (const auto& copy : copies)
        held.push_back(readBytes(folder.file("copias/" + copy.fileName)));
    // The newest of each earlier day (replaced by the saves at 23:00 of the 15th and 16th) and the newest
    // ten.
    std::vector<std::string> expected = {versionBytes(13), versionBytes(37)};
    for (int version = 50; version < saves; ++version)
        expected.push_back(versionBytes(version));
    // The comparison is in order, so it also requires listCopies to give the oldest copy first.
    EXPECT_EQ(held, expected);
    EXPECT_TRUE(fs::exists(folder.file("copias/nota.txt")));
    EXPECT_TRUE(fs::exists(folder.file("copias/Productos-2000-01-01T00-00-00.DATA.bak")));
}

namespace {

// Links fail as on a file system without them; from the first link on, writes may fail as on a full disk.
class NoLinkOps : public FileOps {
public:
    // Chosen by the test: whether the first attempt to link also starts the write failures.
    bool diskFullAfterLink = false;
    // Stays set once a link has been tried; a test that saves again with the same object has to
    // clear it.
    bool failing = false;
    int link(const char*, const char*) override {
        // Writes made before the link still succeed, so only what is written from the fallback
        // copy onwards meets the full disk.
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
    TestKeeper keeping(clock);
    NoLinkOps ops;
    const std::string data = folder.file("Productos.DATA");
    saveVersion(data, 1, keeping.keeper, ops);
    ::chmod(data.c_str(), 0640);
    // The permissions were changed to 0640 after the first save, so the copy can only show them if
    // they were taken from the file being replaced.
    saveVersion(data, 2, keeping.keeper, ops);
    const auto copies = KeptCopies::listCopies(folder.file("copias"));
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = folder.file("copias/" + copies[0].fileName);
    EXPECT_EQ(readBytes(copy), versionBytes(1));
    // The copy is the version as it was, its permissions too (as a link would have kept them).
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(keeping.warnings.empty());
    // Lists the folder itself and not through listCopies, which would leave out names that are not
    // copies. Beside the copy only the verdicts file may remain, so no temporary file is left from
    // the byte copy.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.file("copias")))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{copies[0].fileName, ".Productos.DATA.veredictos"}));
}

TEST(KeptCopies, ACopyThatCannotBeKeptLetsTheSaveHappenAndWarnsOnce) {
    struct Case {
        const char* what;
        // Runs after the first save and before the second, so the data file already exists when
        // copying becomes impossible.
        std::function<void(const TempFolder&)> spoil;
        // A piece of the warning's text that must tell the user the cause of this particular
        // failure.
        const char* reason;
        bool diskFull = false;
        bool link = false; // the warning says to remove it, and removing it mends the copies
    } cases[] = {
        {"copias is a file", [](const TempFolder& f) { writeBytes(f.file("copias"), "x"); },
         "hay un archivo con ese nombre"},
        {"full disk", [](const TempFolder&) {}, "no queda espacio en el disco", true},
        {"copias links to another folder's copies",
         [](const TempFolder& f) {
             // The target is a usable folder, so a copy could be written through the link; the
             // refusal has to come from copias being a link.
             fs::create_directory(f.file("otra"));
             fs::create_directory_symlink(f.file("otra"), f.file("copias"));
         },
         "es un enlace simbólico y no una carpeta propia", false, true},
        {"copias is a dangling link",
         [](const TempFolder& f) { fs::create_directory_symlink(f.file("ninguna"), f.file("copias")); },
         "es un enlace simbólico roto", false, true},
        {"read-only copias",
         [](const TempFolder& f) {
             // The folder exists but takes no new entries, which tests a failure inside copias and
             // not in creating it.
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
        TestKeeper keeping(clock);
        NoLinkOps ops;
        ops.diskFullAfterLink = c.diskFull;
        const std::string data = folder.file("Productos.DATA");
        saveVersion(data, 1, keeping.keeper);
        c.spoil(folder);
        for (int version = 2; version <= 3; ++version) {
            // The previous save's link attempt left the failure on. Without this reset, version 3
            // could not even write its own new content before reaching the copy.
            ops.failing = false;
            if (c.diskFull)
                saveVersion(data, version, keeping.keeper, ops);
            else
                saveVersion(data, version, keeping.keeper);
            // The save comes first: the new version must be in place although the old one could
            // not be kept.
            EXPECT_EQ(readBytes(data), versionBytes(version)) << c.what;
        }
        // Versions 2 and 3 both replaced a file without a copy, so a single warning shows that the
        // repeat was held back.
        ASSERT_EQ(keeping.warnings.size(), 1u) << c.what;
        EXPECT_NE(keeping.warnings[0].find("Productos.DATA"), std::string::npos) << keeping.warnings[0];
        EXPECT_NE(keeping.warnings[0].find(c.reason), std::string::npos) << keeping.warnings[0];
        const std::string remedy =
            "borre el enlace copias; se creará una carpeta propia en el siguiente guardado";
        // Checks both directions: the advice to delete the link must appear in the two link cases
        // and must be absent from the others, where it would mislead.
        EXPECT_EQ(keeping.warnings[0].find(remedy) != std::string::npos, c.link) << keeping.warnings[0];
        // Also requires listCopies to return an empty list, without throwing, when copias is a
        // file or a link that leads nowhere.
        EXPECT_TRUE(KeptCopies::listCopies(folder.file("copias")).empty()) << c.what;
        if (c.link) {
            // Removes the link itself; the folder it points to is untouched.
            fs::remove(folder.file("copias"));
            saveVersion(data, 4, keeping.keeper);
            // symlink_status does not follow links, so this passes only for a real folder made by
            // the save. That save replaced version 3, hence the single copy.
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder.file("copias")))) << c.what;
            EXPECT_EQ(KeptCopies::listCopies(folder.file("copias")).size(), 1u) << c.what;
            continue;
        }
        // A failed copy must leave nothing behind, half-written or temporary, so each entry found
        // here is a failure. Afterwards the write permission taken away in the read-only case is
        // given back.
        if (fs::is_directory(folder.file("copias"))) {
            for (const auto& entry : fs::directory_iterator(folder.file("copias")))
                ADD_FAILURE() << c.what << ": left " << entry.path();
            ::chmod(folder.file("copias").c_str(), 0755);
        }
    }
}
