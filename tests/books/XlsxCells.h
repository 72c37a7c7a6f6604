#pragma once

#include <map>
#include <string>

// The cells of a sheet of a workbook as its XML stores them, read with unzip: what a spreadsheet program
// finds when it opens the file.
struct XlsxCell {
    char kind = 0;      // 's' text, 'n' number
    std::string text;   // the text, or the number as stored
    std::string format; // the number format the cell's style gives ("General", "#,##0.00", "dd/mm/yyyy", "@")
};

// Cells by reference ("A3"); `sheet` counts from 1 in the workbook's order. Empty when unreadable.
std::map<std::string, XlsxCell> xlsxSheetCells(const std::string& path, int sheet);
// The names of the sheets in the workbook's order.
std::string xlsxSheetNames(const std::string& path);
// Merged ranges of a sheet ("A1:B1 C1:E1 ...") in the file's order.
std::string xlsxMergedRanges(const std::string& path, int sheet);
// A date cell's serial number as dd/mm/yyyy.
std::string serialAsDate(const std::string& serial);
