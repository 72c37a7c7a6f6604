#pragma once

#include <string>
#include <string_view>

#include "data/FieldTypes.h"
#include "data/FieldValue.h"
#include "data/RegionalSettings.h"
#include "data/TField.h"

// The values of a table text file's lines as every reader of the format takes them apart and converts
// them: the load, the header scans and the chart's scan of the movement file.

// One value of a line as the reader sees it.
enum class LineValueKind { None, Null, Text };

// What readLineValue passed over besides the value: the checks of what a save would change look at it.
struct LineWatch {
    // Text the reader skipped: outside quotes, or after a closing quote where the comma belongs. Only set,
    // never cleared, so one watch serves a whole line.
    bool textOutsideQuotes = false;
    // Whether the last quoted value read had its closing quote (one without runs to the line's end).
    bool closed = false;
};

// The rest of readLineValue, for a quoted value from `start` whose first quote, at `quote`, is doubled.
std::string_view readDoubledQuotes(std::string_view line, std::size_t start, std::size_t quote,
                                   std::size_t& position, std::string& scratch, LineWatch& watch);

// Reads the value at `position` of a line and moves past it. A quoted value's text is a view of the
// line, or of `scratch` when doubled quotes had to be undone; a quote with no closing quote runs to the
// end of the line. Inline: it runs for every value of every record.
inline LineValueKind readLineValue(std::string_view line, std::size_t& position, std::string_view& text,
                                   std::string& scratch, LineWatch& watch) {
    const std::size_t n = line.size();
    std::size_t p = position;
    while (p < n && line[p] != '"' && line[p] != ',')
        ++p;
    if (p != position)
        watch.textOutsideQuotes = true;
    if (p >= n) {
        position = p;
        return LineValueKind::None;
    }
    if (line[p] == ',') {
        position = p + 1;
        return LineValueKind::Null;
    }
    ++p;
    // Values are a few bytes long: a plain loop beats a call to memchr for each.
    std::size_t quote = p;
    while (quote < n && line[quote] != '"')
        ++quote;
    if (quote == n) {
        text = line.substr(p);
        position = n;
        watch.closed = false;
        return LineValueKind::Text;
    }
    if (quote + 1 == n || line[quote + 1] != '"') {
        text = line.substr(p, quote - p);
        // Past the closing quote and the one character (the comma) that follows it.
        position = quote + 2 < n ? quote + 2 : n;
        watch.closed = true;
        if (quote + 1 < n && line[quote + 1] != ',')
            watch.textOutsideQuotes = true;
        return LineValueKind::Text;
    }
    text = readDoubledQuotes(line, p, quote, position, scratch, watch);
    return LineValueKind::Text;
}

// The same, for a reader that does not look at what was passed over.
inline LineValueKind readLineValue(std::string_view line, std::size_t& position, std::string_view& text,
                                   std::string& scratch) {
    LineWatch unused;
    return readLineValue(line, position, text, scratch, unused);
}

// A whole line as the reader walks it, for the checks of cut files and of text a save would drop.
struct LineShape {
    std::size_t commas = 0;         // outside quoted values
    bool endsInClosedQuote = false; // the line's last character closes a quoted value
    bool textOutsideQuotes = false;
};
LineShape shapeOfLine(std::string_view line);

// A record value's text turned into a field's value exactly as a load stores it: a text field's escapes
// undone and the text cut as the field stores it, a binary value kept as written, any other type read
// under the file's fixed conventions.
class FieldTextReader {
public:
    FieldTextReader();

    // Stores the value of `field` written as `text` into `out`. Throws the load's conversion error when
    // the text is no value of the field's type. Inline, as check.
    void read(const TField& field, std::string_view text, FieldValue& out) {
        switch (field.Kind()) {
        case ValueKind::Text:
            // Texts are a few bytes long: a plain loop beats a call to memchr.
            for (const char c : text) {
                if (c == '%') {
                    text = unescaped(text);
                    break;
                }
            }
            field.storeText(text, out);
            return;
        case ValueKind::Binary:
            field.storeText(text, out); // kept as written, so a save gives the same bytes back
            return;
        default:
            field.parseText(text, conventions_, out);
            return;
        }
    }
    // Throws exactly what read throws, and stores nothing. Inline: it runs for most values of a scan.
    void check(const TField& field, std::string_view text) {
        const ValueKind kind = field.Kind();
        if (kind == ValueKind::Float ? isPlainNumber(text, conventions_.decimalSeparator)
                                     : kind == ValueKind::Text || kind == ValueKind::Binary ||
                                           kind == ValueKind::Opaque) // any text is stored
            return;
        convert(field, text);
    }

private:
    // Whether a number's text is in the plain form the file writes (an optional minus, at most 15 digits
    // with at most one separator among them): parseDecimal reads every such text without a conversion.
    static bool isPlainNumber(std::string_view text, char separator) {
        std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
        int digits = 0;
        bool point = false;
        for (; i < text.size(); ++i) {
            if (text[i] >= '0' && text[i] <= '9')
                ++digits;
            else if (text[i] == separator && !point)
                point = true;
            else
                return false;
        }
        return digits > 0 && digits <= 15;
    }
    void convert(const TField& field, std::string_view text);
    std::string_view unescaped(std::string_view text);

    RegionalSettings conventions_;
    std::string unescaped_;
    FieldValue unused_;
};
