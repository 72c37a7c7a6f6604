#include "data/RecordValues.h"

#include <algorithm>

#include "data/TField.h"
#include "data/TableTextFile.h"

std::string_view readDoubledQuotes(std::string_view line, std::size_t start, std::size_t quote,
                                   std::size_t& position, std::string& scratch, LineWatch& watch) {
    const std::size_t n = line.size();
    std::size_t p = start;
    scratch.clear();
    for (;;) {
        if (quote == std::string_view::npos) {
            scratch.append(line.substr(p));
            position = n;
            watch.closed = false;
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
        watch.closed = true;
        if (quote + 1 < n && line[quote + 1] != ',')
            watch.textOutsideQuotes = true;
        return scratch;
    }
}

LineShape shapeOfLine(std::string_view line) {
    LineShape shape;
    LineWatch watch;
    std::size_t position = 0;
    std::string_view text;
    std::string scratch;
    for (;;) {
        const LineValueKind kind = readLineValue(line, position, text, scratch, watch);
        if (kind == LineValueKind::None)
            break;
        if (kind == LineValueKind::Null) {
            ++shape.commas;
            continue;
        }
        if (!watch.closed)
            break; // the value ran to the line's end
        // After a closing quote the reader passed over one character: the quote itself was the line's
        // last (a quote there cannot be that character: it would have doubled the closing one), a comma,
        // or text.
        if (position == line.size() && line.back() == '"') {
            shape.endsInClosedQuote = true;
            break;
        }
        if (line[position - 1] == ',')
            ++shape.commas;
    }
    shape.textOutsideQuotes = watch.textOutsideQuotes;
    return shape;
}

FieldTextReader::FieldTextReader() : conventions_(RegionalSettings::fileConventions()) {}

std::string_view FieldTextReader::unescaped(std::string_view text) {
    unescapeText(text, unescaped_);
    return unescaped_;
}

void FieldTextReader::convert(const TField& field, std::string_view text) {
    field.parseText(text, conventions_, unused_);
}
