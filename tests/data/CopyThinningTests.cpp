#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/CopyRestore.h"
#include "data/CopyThinning.h"
#include "data/KeptCopies.h"
#include "data/SafeFile.h"
#include "data/TableTextFile.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using KeptCopies::Copy;
using KeptCopies::Verdict;

namespace {

Day dayOf(int year, unsigned month, unsigned day) {
    return *makeDay(year, month, day);
}

const Day today = dayOf(2026, 12, 15);

// A copy for the rule alone: its sequence (0: an earlier version's name), day, records (-1: damaged).
struct Shape {
    std::uint64_t sequence;
    Day day;
    int records;
    std::uintmax_t size = 100;
    bool followedByFewer = false;
    bool beforeRestore = false;
};

std::vector<Copy> copiesOf(const std::vector<Shape>& shapes) {
    std::vector<Copy> copies;
    int earlier = 0;
    for (const Shape& shape : shapes) {
        Copy copy;
        copy.dataFileName = "Movimientos.DATA";
        copy.sequence = shape.sequence;
        copy.earlierNumber = shape.sequence == 0 ? ++earlier : 0;
        copy.stamp = {shape.day, 3600};
        copy.verdict = shape.records < 0 ? Verdict{} : Verdict::wholeWith(shape.records);
        copy.size = shape.size;
        copy.followedByFewer = shape.followedByFewer;
        copy.beforeRestore = shape.beforeRestore;
        copy.fileName = std::to_string(copies.size());
        copies.push_back(copy);
    }
    std::sort(copies.begin(), copies.end(), KeptCopies::olderThan);
    return copies;
}

// The positions (in the order given) of the copies that stay.
std::set<std::size_t> keptOf(const std::vector<Shape>& shapes, Day on = today) {
    const auto copies = copiesOf(shapes);
    std::set<std::size_t> kept;
    for (const Copy& copy : copies)
        kept.insert(std::stoul(copy.fileName));
    for (std::size_t index : KeptCopies::copiesToThin(copies, on))
        kept.erase(std::stoul(copies[index].fileName));
    return kept;
}

std::set<std::size_t> range(std::size_t from, std::size_t to) { // from .. to - 1
    std::set<std::size_t> values;
    for (std::size_t i = from; i < to; ++i)
        values.insert(i);
    return values;
}

} // namespace

// The rule on its own, one case per attack: each expects exactly the copies that stay.
TEST(CopyThinning, KeepsTheVersionsThatMatterWhateverRunOfSavesFollows) {
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        std::set<std::size_t> kept;
    };
    std::vector<Case> cases;
    {
        // Ten days with one save each, then a busy day: every earlier day keeps its copy, today its
        // newest 10.
        std::vector<Shape> shapes;
        shapes.reserve(35);
        for (int i = 0; i < 10; ++i)
            shapes.push_back({static_cast<std::uint64_t>(i + 1), today - days(10 - i), 100 + i});
        for (int i = 0; i < 25; ++i)
            shapes.push_back({static_cast<std::uint64_t>(11 + i), today, 110 + i});
        auto kept = range(0, 10);
        kept.merge(range(25, 35));
        cases.push_back({"a busy day after ten days of copies", shapes, kept});
    }
    {
        // Yesterday the file grew to 104 records; then it was emptied and today saw 40 small saves.
        std::vector<Shape> shapes;
        shapes.reserve(46);
        for (int i = 0; i < 5; ++i)
            shapes.push_back({static_cast<std::uint64_t>(i + 1), today - days(1), 100 + i});
        shapes.push_back({6, today, -1, 0});
        for (int i = 0; i < 40; ++i)
            shapes.push_back({static_cast<std::uint64_t>(7 + i), today, i + 1});
        auto kept = range(36, 46);
        kept.insert(4); // yesterday's newest, and the largest version
        kept.insert(5); // the empty version: among the newest five that are not whole
        cases.push_back({"an emptied file and a busy day", shapes, kept});
    }
    {
        // Twenty copies named by an earlier version for the year 2030, then three real saves.
        std::vector<Shape> shapes;
        shapes.reserve(23);
        for (int i = 0; i < 20; ++i)
            shapes.push_back({0, dayOf(2030, 1, 1), 428});
        for (int i = 0; i < 3; ++i)
            shapes.push_back({static_cast<std::uint64_t>(i + 1), today, 428 + i});
        // The newest seven of them fill the newest ten with the real three; they push no real copy out.
        auto kept = range(13, 23);
        cases.push_back({"names from the future", shapes, kept});
    }
    {
        // An empty copy named as kept by a restore in 2030 never takes the place of the real one.
        std::vector<Shape> shapes = {{0, dayOf(2030, 1, 1), -1, 0, false, true},
                                     {1, today - days(2), 500, 100, false, true}};
        for (int i = 0; i < 30; ++i)
            shapes.push_back({static_cast<std::uint64_t>(2 + i), today - days(1), 10 + i});
        auto kept = range(22, 32);
        kept.insert(0); // not whole: among the newest five such
        kept.insert(1); // the restore's copy, and the largest version
        cases.push_back({"a lying restore copy", shapes, kept});
    }
    {
        // A version whose save wrote fewer records stays 90 days, though an import grew the file since.
        std::vector<Shape> shapes = {{1, today - days(89), 400, 100, true}, {2, today - days(89), 300}};
        for (int i = 0; i < 20; ++i)
            shapes.push_back({static_cast<std::uint64_t>(3 + i), today, 1000 + i});
        auto kept = range(12, 22);
        kept.insert(0);
        kept.insert(1); // newest of its day
        cases.push_back({"shrunk, then grown by an import", shapes, kept});
        std::vector<Shape> older = shapes;
        older[0].day = older[1].day = today - days(90);
        kept.erase(0);
        cases.push_back({"the same after 90 days", older, kept});
    }
    {
        // The clock ran a year ahead for three saves, then was put right.
        std::vector<Shape> shapes = {{1, today - days(3), 10}};
        for (int i = 0; i < 3; ++i)
            shapes.push_back({static_cast<std::uint64_t>(2 + i), today + days(365), 11 + i});
        for (int i = 0; i < 12; ++i)
            shapes.push_back({static_cast<std::uint64_t>(5 + i), today - days(2), 20 + i});
        auto kept = range(6, 16);
        kept.insert(0);
        kept.insert(3);
        cases.push_back({"a clock that ran ahead", shapes, kept});
    }
    {
        // A dead battery: three saves dated 2001, after copies of the five days before.
        std::vector<Shape> shapes;
        shapes.reserve(17);
        for (int i = 0; i < 5; ++i)
            shapes.push_back({static_cast<std::uint64_t>(i + 1), today - days(5 - i), 10 + i});
        for (int i = 0; i < 12; ++i)
            shapes.push_back({static_cast<std::uint64_t>(6 + i), dayOf(2001, 1, 1), 20 + i});
        auto kept = range(0, 5);
        kept.merge(range(7, 17));
        cases.push_back({"a clock that went back", shapes, kept});
    }
    {
        // Two hundred saves that each deleted a record, on one day, after one save the day before: the disk
        // bound thins within the day and leaves the earlier day alone.
        std::vector<Shape> shapes = {{1, today - days(1), 1000}};
        for (int i = 0; i < 200; ++i)
            shapes.push_back({static_cast<std::uint64_t>(2 + i), today, 999 - i, 100, true});
        auto kept = range(42, 201); // 160 copies of 100 bytes: the bound
        kept.insert(0);
        cases.push_back({"many shrinking saves in one day", shapes, kept});
    }
    for (const Case& c : cases)
        EXPECT_EQ(keptOf(c.shapes), c.kept) << c.what;
}

// Many copies over many days: the latest 90 days with saves, then a copy a month for 24 months more.
TEST(CopyThinning, DaysThenMonths) {
    std::vector<Shape> shapes;
    const Day first = today - days(999);
    shapes.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        shapes.push_back({static_cast<std::uint64_t>(i + 1), first + days(i), 50});
    const auto kept = keptOf(shapes);
    const auto copies = copiesOf(shapes);
    std::set<std::pair<int, unsigned>> months;
    for (std::size_t index : kept) {
        const Day day = shapes[index].day;
        if (index >= 910)
            continue; // the latest 90 days
        const year_month_day date{day};
        EXPECT_TRUE(
            months.insert({static_cast<int>(date.year()), static_cast<unsigned>(date.month())}).second)
            << "two copies of one earlier month";
        // The newest of its month.
        EXPECT_NE(year_month_day{day + days(1)}.month(), date.month()) << index;
    }
    EXPECT_EQ(kept.size() - months.size(), 90u);
    EXPECT_GE(months.size(), 24u);
    EXPECT_LE(months.size(), 28u);
    EXPECT_TRUE(kept.count(999));
}

namespace {

struct TestClock {
    system_clock::time_point now = sys_days{today} + hours(10);
};

// A keeper that names its copies by `clock`.
CopyKeeper keeperOn(TestClock& clock) {
    return CopyKeeper([&clock] { return clock.now; });
}

// The catalogue with `records` products.
void saveRecords(const std::string& path, int records, CopyKeeper& keeper) {
    auto table = openTable(RecordLayouts::product());
    for (int i = 0; i < records; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%06d", i);
        appendProduct(*table, name);
    }
    SaveTextFile(*table, path, keeper);
}

std::vector<int> recordsOfCopies(const TempFolder& folder) {
    std::vector<int> records;
    for (const auto& described : describeCopies(folder.path().string(), "Productos.DATA"))
        records.push_back(described.records.value_or(-1));
    return records;
}

int mostRecords(const TempFolder& folder) {
    const auto records = recordsOfCopies(folder);
    return records.empty() ? -1 : *std::max_element(records.begin(), records.end());
}

} // namespace

// The attacks through real saves: a file emptied by hand, then a busy day.
TEST(CopyThinningAttacks, AnEmptiedFileThenABusyDayKeepsTheVersionBefore) {
    TempFolder folder;
    TestClock clock;
    CopyKeeper keeper = keeperOn(clock);
    const std::string data = folder.file("Productos.DATA");
    for (int records = 100; records <= 130; ++records) {
        saveRecords(data, records, keeper);
        clock.now += minutes(10);
    }
    clock.now += days(1);
    writeBytes(data, ""); // emptied by hand, in place
    for (int records = 1; records <= 40; ++records) {
        saveRecords(data, records, keeper);
        clock.now += minutes(1);
    }
    EXPECT_EQ(mostRecords(folder), 129);
}

// A busy day after ten days with a save each.
TEST(CopyThinningAttacks, ABusyDayNeverErasesTheEarlierDays) {
    TempFolder folder;
    TestClock clock;
    CopyKeeper keeper = keeperOn(clock);
    const std::string data = folder.file("Productos.DATA");
    saveRecords(data, 1, keeper);
    for (int day = 0; day < 10; ++day) {
        clock.now += days(1);
        saveRecords(data, 2 + day, keeper);
    }
    clock.now += days(1);
    for (int i = 0; i < 25; ++i)
        saveRecords(data, 20 + i, keeper);
    std::set<Day> daysHeld;
    for (const auto& copy : KeptCopies::listCopies(folder.file("copias"), "Productos.DATA"))
        daysHeld.insert(copy.stamp.day);
    EXPECT_EQ(daysHeld.size(), 11u);
}

// Copies named for 2030 (and an empty one named as kept by a restore) do not push real copies out.
TEST(CopyThinningAttacks, NamesThatLieNeverPushRealCopiesOut) {
    TempFolder folder;
    TestClock clock;
    CopyKeeper keeper = keeperOn(clock);
    const std::string data = folder.file("Productos.DATA");
    for (int records = 1; records <= 12; ++records)
        saveRecords(data, records, keeper);
    clock.now += minutes(5);
    const auto restored = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA").front();
    restoreCopy(folder.path().string(), findCopy(folder.path().string(), restored.fileName), keeper);
    const auto real = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA");
    fs::copy_file(data, folder.file("copias/Productos-2030-01-01T00-00-00.DATA"));
    for (int n = 1; n < 20; ++n)
        fs::copy_file(data,
                      folder.file("copias/Productos-2030-01-01T00-00-00-" + std::to_string(n) + ".DATA"));
    writeBytes(folder.file("copias/Productos-2030-01-01T00-00-00-antes-de-restaurar.DATA"), "");
    for (int i = 0; i < 3; ++i)
        saveRecords(data, 1, keeper);
    std::set<std::string> left;
    for (const auto& copy : KeptCopies::listCopies(folder.file("copias"), "Productos.DATA"))
        left.insert(copy.fileName);
    // The restore kept the version with 12 records: it stays, as do the newest real copies before.
    const auto restoreCopyKept =
        std::find_if(real.begin(), real.end(), [](const Copy& c) { return c.beforeRestore; });
    ASSERT_NE(restoreCopyKept, real.end());
    EXPECT_TRUE(left.count(restoreCopyKept->fileName));
    EXPECT_EQ(restoreCopyKept->verdict, Verdict::wholeWith(12));
    for (std::size_t i = real.size() - 5; i < real.size(); ++i)
        EXPECT_TRUE(left.count(real[i].fileName)) << real[i].fileName;
    std::size_t lying = 0;
    for (const std::string& name : left)
        lying += name.starts_with("Productos-2030");
    EXPECT_LE(lying, 2u);
}

// A restore of an older version, then an import that grows the file past it: the version the restore
// replaced stays (until the next restore), and a clock moved back and forth changes nothing of it.
TEST(CopyThinningAttacks, TheVersionARestoreShrankStaysThroughGrowthAndClockJumps) {
    TempFolder folder;
    TestClock clock;
    CopyKeeper keeper = keeperOn(clock);
    const std::string data = folder.file("Productos.DATA");
    saveRecords(data, 5, keeper);
    saveRecords(data, 300, keeper);
    saveRecords(data, 301, keeper); // the 300 version is kept
    const auto small = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA").front();
    ASSERT_EQ(small.verdict, Verdict::wholeWith(5));
    clock.now += hours(1);
    restoreCopy(folder.path().string(), findCopy(folder.path().string(), small.fileName),
                keeper); // 301 replaced
    std::string shrunk;
    for (const auto& copy : KeptCopies::listCopies(folder.file("copias"), "Productos.DATA"))
        if (copy.verdict == Verdict::wholeWith(301))
            shrunk = copy.fileName;
    ASSERT_FALSE(shrunk.empty());
    saveRecords(data, 1000, keeper); // an import grows the file past it
    // The restore wrote fewer records than the version it replaced: the copy's name says so.
    EXPECT_TRUE(shrunk.ends_with("-luego-menos-antes-de-restaurar.DATA")) << shrunk;
    const system_clock::time_point real = clock.now;
    for (const auto jump : {-days(4000), days(800), -days(30), days(0), days(60), days(89), days(200)}) {
        clock.now = real + jump;
        for (int i = 0; i < 15; ++i)
            saveRecords(data, 1000 + i, keeper);
        EXPECT_TRUE(fs::exists(folder.file("copias/" + shrunk))) << jump.count();
    }
}

// The night the clocks go back repeats an hour: copies keep their order by sequence.
TEST(CopyThinningAttacks, TheAutumnChangeOfTimeKeepsTheOrder) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    ::setenv("TZ", "Europe/Madrid", 1);
    ::tzset();
    {
        TempFolder folder;
        TestClock clock;
        // 2026-10-25 00:30 UTC is 02:30 summer time; an hour later it is 02:30 again.
        clock.now = sys_days{dayOf(2026, 10, 25)} + minutes(30);
        CopyKeeper keeper = keeperOn(clock);
        const std::string data = folder.file("Productos.DATA");
        for (int records = 1; records <= 8; ++records) {
            saveRecords(data, records, keeper);
            clock.now += minutes(15);
        }
        const auto copies = KeptCopies::listCopies(folder.file("copias"), "Productos.DATA");
        ASSERT_EQ(copies.size(), 7u);
        for (std::size_t i = 0; i < copies.size(); ++i)
            EXPECT_EQ(copies[i].verdict, Verdict::wholeWith(static_cast<int>(i) + 1)) << copies[i].fileName;
    }
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Copies named by an earlier version are read once: then their verdict is remembered, and a copy changed
// since (another identity) is read again.
TEST(CopyThinningAttacks, CopiesOfEarlierVersionsAreJudgedOnce) {
    TempFolder folder;
    const std::string data = folder.file("Productos.DATA");
    {
        TestClock clock;
        CopyKeeper keeper = keeperOn(clock);
        saveRecords(data, 7, keeper);
    }
    fs::create_directory(folder.file("copias"));
    const std::string earlier = folder.file("copias/Productos-2026-12-15T10-31-07.DATA");
    fs::copy_file(data, earlier);
    EXPECT_EQ(recordsOfCopies(folder), std::vector<int>{7});
    // Spoil it in place, keeping its size and time: no read sees it, so the remembered verdict stands.
    struct stat info {};
    ASSERT_EQ(::stat(earlier.c_str(), &info), 0);
    std::string bytes = readBytes(earlier);
    std::fill(bytes.begin(), bytes.end(), 'x');
    {
        std::fstream out(earlier, std::ios::in | std::ios::out | std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, earlier.c_str(), times, 0), 0);
    EXPECT_EQ(recordsOfCopies(folder), std::vector<int>{7});
    // A different time: another identity, read again.
    const timespec later[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, earlier.c_str(), later, 0), 0);
    EXPECT_EQ(recordsOfCopies(folder), std::vector<int>{-1});
}
