#pragma once

#include <cstddef>

// What the program's reports can hold, derived from its four templates and the rows they print: a
// report file beyond these bounds was not written by the program, and reading it could only cost time
// and memory (a preview repaints the page on every scroll).
struct ReportFileLimits {
    std::size_t longestText = 0;     // characters of the longest text any element prints or names
    std::size_t elementsPerBand = 0; // elements of the fullest band
    std::size_t bandsPerPage = 0;    // bands the tallest page can hold, all of the lowest band
    double smallestPointSize = 0;
    double largestPointSize = 0;
};

// Computed once from ReportTemplates.
const ReportFileLimits& reportFileLimits();
