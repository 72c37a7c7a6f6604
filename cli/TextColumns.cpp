/*
 * Collects rows of cells and lays them out in two passes, first measuring every column and then
 * padding. Cells beyond the columns given to the constructor are left out.
 */
#include "cli/TextColumns.h"

#include <algorithm>

#include "cli/TerminalText.h"

void TextColumns::add(std::vector<std::string> cells) {
    // Escaping before storing lets the widths count what is shown: an ESC byte takes four
    // characters.
    for (std::string& cell : cells)
        cell = shownOnTerminal(cell);
    rows_.push_back(std::move(cells));
}

std::string TextColumns::text() const {
    std::vector<std::size_t> widths(rightAligned_.size(), 0);
    for (const auto& row : rows_)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], utf8Characters(row[c]));
    std::string out;
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            if (c > 0)
                line += "  ";
            // Cannot go below zero, since the width is the maximum over these same cells.
            const std::string padding(widths[c] - utf8Characters(row[c]), ' ');
            line += rightAligned_[c] ? padding + row[c] : row[c] + padding;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}
