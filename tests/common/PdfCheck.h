#pragma once

#include <cstdio>
#include <string>

// What `qpdf --check` finds wrong in a PDF's structure (cross-reference, object offsets, streams),
// empty when it finds nothing: a broken file can still give pdftotext its words.
inline std::string pdfStructureProblems(const std::string& file) {
    std::string output;
    const std::string command = "qpdf --check '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "qpdf did not start";
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    const int status = pclose(pipe);
    return status == 0 ? std::string() : "qpdf --check " + file + ":\n" + output;
}
