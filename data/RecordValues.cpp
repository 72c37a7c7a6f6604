#include "data/RecordValues.h"

#include <algorithm>

#include "data/TField.h"
#include "data/TableTextFile.h"

std::string_view readDoubledQuotes(std::string_view line, std::size_t start, std::size_t quote,
                                   std::size_t& position, std::string& scratch) {
    const std::size_t n = line.size();
    std::size_t p = start;
    scratch.clear();
    for (;;) {
        if (quote == std::string_view::npos) {
            scratch.append(line.substr(p));
            position = n;
            return scratch;
        }
        scratch.append(line.substr(p, quote - p));
        if (quote + 1 < n && line[quote + 1] == '"') {
            scratch += '"';
            p = quote + 2;
            quote = line.find('"', p);
            continue;
        }
        // Past the closing quote and the one character (the comma) that follows it.
        position = std::min(quote + 2, n);
        return scratch;
    }
}

FieldTextReader::FieldTextReader() : conventions_(RegionalSettings::fileConventions()) {}

std::string_view FieldTextReader::unescaped(std::string_view text) {
    unescapeText(text, unescaped_);
    return unescaped_;
}

void FieldTextReader::convert(const TField& field, std::string_view text) {
    field.parseText(text, conventions_, unused_);
}
