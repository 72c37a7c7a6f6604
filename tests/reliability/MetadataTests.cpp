/*
 * Puts the data file in one scratch folder and a symbolic link to it in another, makes an entry in
 * the folder that has the link, then inspects both ends: the link itself, the target's bytes and
 * mode, and leftovers in either folder.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace fs = std::filesystem;

// What a save through zalvo-cli keeps of the file it replaces: its permission bits, and a symbolic
// link stays a link with its target updated.

namespace {

TEST(Metadata, AnEntrySavedThroughALinkKeepsTheLinkAndTheTargetsPermissions) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    const fs::path target = elsewhere.path() / "movimientos-de-la-granja.DATA";
    const std::string old = movementFileWith({R"("05/03/2001","I","Trigo","1500","200","0","2400")"});
    writeBytes(target, old);
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
    // made with default permissions would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, folder.path() / "Movimientos.DATA");

    const ChildResult result = runCli({"gasto", "15/12/2026", "Gasóleo", "35,75"}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;

    EXPECT_TRUE(fs::is_symlink(folder.path() / "Movimientos.DATA"));
    EXPECT_EQ(fs::read_symlink(folder.path() / "Movimientos.DATA"), target);
    const std::string now = readBytes(target);
    // The last two bytes of the old file are left out of the comparison.
    EXPECT_EQ(now.substr(0, old.size() - 2), old.substr(0, old.size() - 2));
    EXPECT_NE(now.find("\"15/12/2026\",\"G\""), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
    EXPECT_TRUE(leftoverTempFiles(elsewhere.path()).empty());
}

} // namespace
