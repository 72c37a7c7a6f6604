#pragma once

#include <string>
#include <string_view>

// Whether one version of a data file (the file itself or a kept copy) is one to rely on: it loads whole,
// with its data file's fields, and is not cut short. An empty file has no fields, so it is not.
struct VersionCheck {
    int records = 0;
    bool cut = false;
    std::string problem; // empty when the version is whole; otherwise why not, in Spanish

    bool whole() const { return problem.empty(); }
};

// Loads the file at `path` as a version of `dataFileName` ("Movimientos.DATA" or "Productos.DATA").
// Never throws: every failure is a problem.
VersionCheck checkVersion(const std::string& path, std::string_view dataFileName);
