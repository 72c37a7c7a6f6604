#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fiscal/books/BookLines.h"

// The largest book file the agency's imports (Renta WEB, Pre303, modelo 130) accept: 4 MB.
inline constexpr std::size_t bookImportLimit = std::size_t{4} * 1024 * 1024;

// The file name the format asks: exercise, NIF, book type letter, name, ".xlsx"
// ("2025" "12345678Z" "D" "GARCIA LOPEZ, JUAN" ".xlsx").
std::string bookFileName(const BookHolder& holder, int year);

// The workbook's bytes: the income sheet then the expenses sheet, each with the template's two header
// rows and one row per line from row 3. Throws ZalvoError when the library fails.
std::string bookWorkbookBytes(const BookHolder& holder, const std::vector<BookLine>& lines);

// The book's bytes once it passed the checks (BookRefused) and the size limit (BookRefused).
std::string checkedBookBytes(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                             int lastQuarter, Day today, std::size_t sizeLimit = bookImportLimit);
// Writes `bytes` at `path` as an output of `workingFolder` (see OutputFile: never over a data file).
void writeBookFile(const std::string& path, const std::string& bytes, const std::string& workingFolder);

// The whole step: checks the book (BookRefused), builds it, refuses it when it is larger than
// `sizeLimit` (BookRefused), and writes it into `folder` as an output of `workingFolder` (a new file
// renamed into place: never over a data file, never half-written). Returns the file's path. Nothing is
// written when it throws.
std::string writeBook(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                      int lastQuarter, Day today, const std::string& folder, const std::string& workingFolder,
                      std::size_t sizeLimit = bookImportLimit);
