#pragma once

#include <filesystem>

// One scratch folder per fuzzing process, so parallel jobs never share files; memory-backed when the
// system has it (a target writes files for every input). Removed when the process exits.
const std::filesystem::path& scratchFolder();
