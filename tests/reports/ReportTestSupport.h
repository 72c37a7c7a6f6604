#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "reports/core/ReportLayout.h"
#include "tests/data/TempFolder.h"

// Fixtures of the report tests and the golden files beside them. ZALVO_REGENERATE_GOLDEN=1 rewrites
// the expected files from the current output for review instead of comparing.
inline std::filesystem::path reportFixtures() {
    return std::filesystem::path(ZALVO_FIXTURES_DIR) / "reports";
}

inline void expectMatchesGolden(const std::string& actual, const std::string& goldenName) {
    const std::filesystem::path golden = reportFixtures() / "expected" / goldenName;
    if (std::getenv("ZALVO_REGENERATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        writeBytes(golden.string(), actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(readBytes(golden.string()), actual) << "differs from " << golden;
}

// A working folder holding copies of the named files of the fixture folder `datos`.
inline void copyFixtureData(const TempFolder& folder, std::initializer_list<const char*> files) {
    for (const char* name : files)
        std::filesystem::copy_file(reportFixtures() / "datos" / name, folder.path() / name);
}

// Layout as of 17/05/2024 under the Spanish settings, every character as wide as the fixed measurer says.
inline LayoutContext spanishContext() {
    static const FixedWidthMeasurer measurer;
    LayoutContext context;
    context.today = *makeDay(2024, 5, 17);
    context.measurer = &measurer;
    return context;
}
