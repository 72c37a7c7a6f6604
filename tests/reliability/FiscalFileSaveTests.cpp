#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "fiscal/core/FiscalFile.h"

namespace fs = std::filesystem;

// The fiscal details' file gets the data files' safe save: killed at any system call, or stopped by a
// full disk at any size, Fiscal.DATA is the old file or the new one byte for byte, and the movements
// are never touched.

namespace {

const std::vector<std::string> firstDetail = {"fiscal", "1", "--nif", "A58818501", "--tipo-iva", "21"};
const std::vector<std::string> secondDetail = {"fiscal",   "2",           "--nif",     "B12345674",
                                               "--nombre", "COOPERATIVA", "--factura", "A/17"};

class FiscalFileSave : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string movements;
    std::string oldFile;
    std::string newFile;

    fs::path details() const { return folder.path() / DataFiles::FiscalDetails; }

    // Two expenses, the first with its details; the second command adds the second's.
    void prepare() {
        writeBytes(folder.path() / DataFiles::Movements,
                   movementFileWith({R"("05/03/2025","G","Gasoil","0","0","0","121")",
                                     R"("10/03/2025","G","Abono","0","0","0","300")"}));
        movements = readBytes(folder.path() / DataFiles::Movements);
        ASSERT_EQ(runCli(firstDetail, folder.path()).status, 0);
        oldFile = readBytes(details());
        ScratchFolder side;
        for (const char* name : {DataFiles::Movements, DataFiles::FiscalDetails})
            writeBytes(side.path() / name, readBytes(folder.path() / name));
        const ChildResult saved = runCli(secondDetail, side.path());
        ASSERT_EQ(saved.status, 0) << saved.err;
        newFile = readBytes(side.path() / DataFiles::FiscalDetails);
        ASSERT_NE(oldFile, newFile);
    }
};

TEST_F(FiscalFileSave, KilledAtEachSystemCallOfTheSave) {
    prepare();
    int kills = 0;
    for (int call = 1;; ++call) {
        const std::string trace = "killed at call " + std::to_string(call);
        const ChildResult result =
            runCli(secondDetail, folder.path(),
                   {{"ZALVO_TEST_KILL_AT_CALL", std::to_string(call)}, {"ZALVO_TEST_WRITE_CHUNK", "41"}});
        if (result.signal != SIGKILL) {
            ASSERT_EQ(result.status, 0) << trace << ": " << result.err;
            EXPECT_EQ(readBytes(details()), newFile);
            break;
        }
        ++kills;
        const std::string now = readBytes(details());
        EXPECT_TRUE(now == oldFile || now == newFile) << trace << ": " << now.size() << " bytes";
        EXPECT_EQ(readBytes(folder.path() / DataFiles::Movements), movements) << trace;
        if (now != oldFile)
            writeBytes(details(), oldFile);
    }
    EXPECT_GT(kills, 20);
    EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
}

// Saves the details read from the folder, plus one, in a child limited to `limit` bytes per file.
std::string saveUnderLimit(const fs::path& folder, long limit) {
    return saveUnderFileLimit(limit, [&] {
        std::vector<FiscalDetail> details = loadDetails(folder.string());
        FiscalDetail more = details.front();
        more.taxId = "B12345674";
        more.ordinal = 2;
        details.push_back(more);
        CopyKeeper keeper;
        saveDetails(folder.string(), details, keeper);
    });
}

TEST_F(FiscalFileSave, AFullDiskAtEverySizeKeepsTheOldFile) {
    prepare();
    // The size the save writes, found without a limit.
    ScratchFolder side;
    for (const char* name : {DataFiles::Movements, DataFiles::FiscalDetails})
        writeBytes(side.path() / name, readBytes(folder.path() / name));
    ASSERT_EQ(saveUnderLimit(side.path(), 1L << 30), "saved");
    const std::string saved = readBytes(side.path() / DataFiles::FiscalDetails);
    for (long limit = 0; limit <= static_cast<long>(saved.size()); ++limit) {
        const std::string outcome = saveUnderLimit(folder.path(), limit);
        const std::string now = readBytes(details());
        if (limit >= static_cast<long>(saved.size())) {
            EXPECT_EQ(outcome, "saved") << "limit " << limit;
            EXPECT_EQ(now, saved);
        } else {
            EXPECT_EQ(outcome, "Error de escritura") << "limit " << limit;
            EXPECT_EQ(now, oldFile) << "limit " << limit;
        }
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty()) << "limit " << limit;
    }
}

} // namespace
