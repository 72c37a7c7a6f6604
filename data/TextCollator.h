#pragma once

#include <memory>
#include <string>
#include <string_view>

// Compares Windows-1252 texts by the Spanish collation: accented letters with their base letters,
// case ignored or not. Whole texts are compared.
class TextCollator {
public:
    explicit TextCollator(bool caseInsensitive);
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    int compare(std::string_view a, std::string_view b) const;
    // A byte key whose plain byte comparison gives the same order as compare().
    std::string sortKey(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
