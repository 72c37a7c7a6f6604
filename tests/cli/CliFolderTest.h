/*
 * Gives command line tests a fresh temporary folder, runs the program inside it and removes it
 * afterwards. Tests prepare input with write, run commands with cli and look at the outcome with
 * file, all by names relative to that folder, so nothing passes from one test to the next.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "tests/common/DataFileHeaders.h"

// An empty working folder of its own for each test, in which zalvo-cli runs.
class CliFolderTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string
        // that ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "zalvo-cli-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner's rights back first, because the contents of a write-protected copias
        // cannot be deleted. Errors are ignored, as many tests never create that folder.
        std::filesystem::permissions(folder / "copias", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    ProgramResult cli(const std::vector<std::string>& args) {
        return runProgram(ZALVO_CLI_PATH, args, folder);
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // A file that does not exist reads as an empty string.
    std::string file(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A movement file with these record lines (the last one without its trailing comma, as saved).
    static std::string movementFile(const std::vector<std::string>& records) {
        std::string bytes = data_file_headers::movements;
        for (std::size_t i = 0; i < records.size(); ++i)
            bytes += records[i] + (i + 1 < records.size() ? ",\r\n" : "\r\n");
        // Records A and B become "A,\r\nB\r\n" after the header.
        return bytes;
    }
};
