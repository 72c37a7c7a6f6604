#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "data/KeptCopies.h"
#include "data/SafeFile.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace fs = std::filesystem;

// A disk that fills up at every possible size of the new file: the save reports the program's error,
// the old file stays byte for byte, no temporary file remains. The limit is RLIMIT_FSIZE in a forked
// child, so the real write calls fail the way they do on a full disk (EFBIG after a short write).

namespace {

struct SaveOutcome {
    bool saved = false;
    std::string message;
};

// Saves `table` over `path` in a child limited to `limit` bytes per file; the child reports back
// whether the save went through and the message it raised.
SaveOutcome saveUnderLimit(const TMemTable& table, const std::string& path, long limit) {
    const std::string report = saveUnderFileLimit(limit, [&] {
        CopyKeeper keeper;
        SaveTextFile(table, path, keeper);
    });
    return {report == "saved", report == "saved" ? "" : report};
}

class FullDisk : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string path = folder.file("Movimientos.DATA");
    TMemTable table{"TablaMovimientos", RegionalSettings::fileConventions()};
    std::string oldFile;
    std::string newFile;
    CopyKeeper keeper;

    // The old file on disk; the table holds it plus one more expense, so the new file is larger.
    void prepare(const std::string& bytes) {
        writeBytes(path, bytes);
        oldFile = bytes;
        LoadTextFile(table, path);
        table.Append();
        table.FieldByName("FECHA").SetAsString("15/12/2026");
        table.FieldByName("TIPO").SetAsString("G");
        table.FieldByName("DESC").SetAsString(FileText::fromBytes("Gasóleo"));
        table.FieldByName("PRECIOTOT").SetAsString("35.75");
        table.Post();
        ScratchFolder side;
        SaveTextFile(table, side.file("nuevo.DATA"), keeper);
        newFile = readBytes(side.file("nuevo.DATA"));
    }

    // One save under a limit of `limit` bytes: either the whole new file or the program's error and
    // the old file untouched.
    void checkAt(long limit) {
        const SaveOutcome outcome = saveUnderLimit(table, path, limit);
        const std::string now = readBytes(path);
        if (limit >= static_cast<long>(newFile.size())) {
            EXPECT_TRUE(outcome.saved) << "limit " << limit << ": " << outcome.message;
            EXPECT_EQ(now, newFile) << "limit " << limit;
            writeBytes(path, oldFile);
        } else {
            EXPECT_EQ(outcome.message, "Error de escritura") << "limit " << limit;
            EXPECT_EQ(now, oldFile) << "limit " << limit;
        }
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty()) << "limit " << limit;
    }
};

TEST_F(FullDisk, EveryByteOfASmallTable) {
    prepare(movementFileWith({R"("05/03/2001","I","Trigo","1500","200","0","2400")",
                              R"("10/03/2001","V","Trigo","0","200","12","2400")"}));
    for (long limit = 0; limit <= static_cast<long>(newFile.size()); ++limit)
        checkAt(limit);
}

TEST_F(FullDisk, ASampleOfSizesOfALargeTable) {
    prepare(movementFileOf(20000));
    const long size = static_cast<long>(newFile.size());
    // Both sides of the writer's 1 MiB flush, the very start and end, and points spread in between.
    std::vector<long> limits = {0,        1,        4095, 4096, 4097, (1 << 20) - 1, 1 << 20, (1 << 20) + 1,
                                size - 2, size - 1, size};
    for (long step = 1; step < 40; ++step)
        limits.push_back(size * step / 40 + step * 7);
    for (const long limit : limits)
        checkAt(limit);
}

class FailingFsync : public FileOps {
public:
    int fsync(int) override {
        errno = EIO;
        return -1;
    }
};

TEST_F(FullDisk, AFailingFsyncKeepsTheOldFile) {
    prepare(movementFileOf(50));
    FailingFsync ops;
    try {
        SaveTextFile(table, path, keeper, ops);
        ADD_FAILURE() << "the save went through";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Error de escritura");
    }
    EXPECT_EQ(readBytes(path), oldFile);
    EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
}

// The command says nothing was written, at every size of its small file.
TEST(FullDiskCommand, EveryByteOfTheSaveOfAnEntryCommand) {
    ScratchFolder folder;
    const std::string oldFile = movementFileWith({R"("05/03/2001","I","Trigo","1500","200","0","2400")"});
    writeBytes(folder.path() / "Movimientos.DATA", oldFile);
    const std::vector<std::string> expense = {"gasto", "15/12/2026", "Gasóleo", "35,75"};
    const std::string writeError =
        "Error de escritura. No se ha guardado nada: los archivos de datos siguen como estaban.\n";
    const std::string lockError = "zalvo-cli: No se puede crear el archivo " +
                                  (fs::canonical(folder.path()) / ".zalvo.lock").string() +
                                  ". No se ha guardado nada.\n";
    long writeErrors = 0;
    for (long limit = 0;; limit += 1) {
        const ChildResult result = runCli(expense, folder.path(), {}, limit);
        if (result.status == 0) {
            EXPECT_GT(readBytes(folder.path() / "Movimientos.DATA").size(), oldFile.size());
            EXPECT_GT(limit, static_cast<long>(oldFile.size()));
            EXPECT_GT(writeErrors, static_cast<long>(oldFile.size()) / 2);
            break;
        }
        ASSERT_EQ(result.status, 1) << "limit " << limit << ": " << result.err;
        // Below the size of the lock file the disk is already too full to take the folder.
        if (result.err == writeError) {
            ++writeErrors;
        } else {
            EXPECT_EQ(result.err, lockError) << "limit " << limit;
        }
        EXPECT_EQ(readBytes(folder.path() / "Movimientos.DATA"), oldFile) << "limit " << limit;
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty()) << "limit " << limit;
        ASSERT_LT(limit, 100000) << "the command never saves";
    }
}

} // namespace
