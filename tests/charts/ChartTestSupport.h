/*
 * Gives the chart tests their fixture paths, a temporary folder that lives as long as its object,
 * and plain strings of year tables and files. The golden files use the same text form as the year
 * table, so a computed table and a stored result are compared with one equality check.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "data/TMemTable.h"
#include "data/ValueText.h"

inline std::string chartFixture(const std::string& folder) {
    return (std::filesystem::path(ZALVO_CHART_FIXTURES) / folder / "Movimientos.DATA").string();
}

// The year table as "ANIO;VALOR" lines, VALOR in the 15-digit form with ".": the golden file format.
inline std::string yearTableText(const TMemTable& years) {
    std::string text;
    for (int row = 0; row < years.RecordCount(); ++row)
        text += std::to_string(years.valueAt(row, 0).integer) + ";" +
                formatGeneral15(years.valueAt(row, 1).number) + "\n";
    return text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("zalvo-charts-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // With the error code overload a failed removal is ignored; an exception leaving the
        // destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
