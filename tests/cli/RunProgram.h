#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int status = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program in `workDir` with the given arguments and collects what it wrote and its exit status.
// `stdoutPath`, when given, receives its standard output instead (e.g. /dev/full).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir, const std::string& stdoutPath = {});
