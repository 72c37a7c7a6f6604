#pragma once

#include <string>
#include <vector>

#include "data/Windows1252.h"

// A plain-text table for the terminal: each column as wide as its widest cell (counted in characters of
// UTF-8 text), texts to the left and numbers to the right, two spaces between columns.
class TextColumns {
public:
    // `rightAligned[i]`: column i holds numbers.
    explicit TextColumns(std::vector<bool> rightAligned) : rightAligned_(std::move(rightAligned)) {}
    // Control characters in a cell are shown escaped (shownOnTerminal), so a stored text cannot drive
    // the terminal.
    void add(std::vector<std::string> cells);
    std::string text() const;

private:
    std::vector<bool> rightAligned_;
    std::vector<std::vector<std::string>> rows_;
};
