#pragma once

#include <memory>
#include <string>

class TMemTable;

// Loads a table text file into a fresh table named after the file; the reader's errors propagate
// unchanged (ZalvoError with the program's message).
std::unique_ptr<TMemTable> loadTableFile(const std::string& fileName);
