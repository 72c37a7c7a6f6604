/*
 * Reads a workbook back by extracting its XML members with unzip and matching them with regular
 * expressions, without a spreadsheet library. A sheet holds only indexes for its shared texts and
 * its formats, so xlsxSheetCells loads the string and style lists first and then resolves each
 * cell through them. No workbook data is kept between calls: each one extracts what it needs
 * again. A member that cannot be extracted comes back as empty text, and the readers turn that
 * into an empty result instead of an error.
 */
#include "XlsxCells.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <vector>

namespace {

// unzip -p sends the member's bytes to the pipe and nothing else. Its messages are discarded, so a
// missing file or member is seen only as an empty string.
std::string unzipped(const std::string& path, const std::string& member) {
    std::string output;
    FILE* pipe = ::popen(("unzip -p '" + path + "' '" + member + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

// As an XML reader gives text: line ends normalised to LF, the five entities replaced.
std::string unescaped(std::string text) {
    // Removes the carriage return and keeps the line feed.
    for (std::size_t at = 0; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    // The ampersand comes last. If it came first, "&amp;lt;" would turn into "&lt;" and then
    // wrongly into "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = 0; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Cells refer to these strings by position, so an item without text still adds an empty string;
// dropping it would shift all the later ones. An item with several formatted runs has several t
// elements, which are joined into one text.
std::vector<std::string> sharedStrings(const std::string& path) {
    std::vector<std::string> strings;
    const std::string xml = unzipped(path, "xl/sharedStrings.xml");
    // [\s\S] is used because a dot does not match line breaks, which the header texts contain.
    static const std::regex item(R"(<si>([\s\S]*?)</si>)");
    static const std::regex run(R"(<t[^>]*>([^<]*)</t>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[1];
        std::string text;
        for (auto r = std::sregex_iterator(inner.begin(), inner.end(), run); r != std::sregex_iterator(); ++r)
            text += (*r)[1];
        strings.push_back(unescaped(text));
    }
    return strings;
}

// The number format of each cell style.
std::vector<std::string> styleFormats(const std::string& path) {
    const std::string xml = unzipped(path, "xl/styles.xml");
    // Built-in formats are known by number alone and need not be declared in the file, so those
    // needed are entered here. The file's own declarations are added on top.
    std::map<int, std::string> formats{{0, "General"}, {4, "#,##0.00"}, {14, "m/d/yy"}, {49, "@"}};
    static const std::regex numFmt(R"re(<numFmt numFmtId="(\d+)" formatCode="([^"]*)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), numFmt); it != std::sregex_iterator(); ++it)
        formats[std::stoi((*it)[1])] = unescaped((*it)[2]);
    std::vector<std::string> styles;
    // Only the cellXfs block counts. The cellStyleXfs block has xf elements too, and including
    // them would shift the positions that cells refer to.
    const std::size_t start = xml.find("<cellXfs");
    const std::size_t end = xml.find("</cellXfs>");
    if (start == std::string::npos || end == std::string::npos)
        return styles;
    const std::string xfs = xml.substr(start, end - start);
    static const std::regex xf(R"re(<xf numFmtId="(\d+)")re");
    for (auto it = std::sregex_iterator(xfs.begin(), xfs.end(), xf); it != std::sregex_iterator(); ++it)
        styles.push_back(formats[std::stoi((*it)[1])]);
    return styles;
}

} // namespace

std::map<std::string, XlsxCell> xlsxSheetCells(const std::string& path, int sheet) {
    std::map<std::string, XlsxCell> cells;
    const std::string xml = unzipped(path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    const std::vector<std::string> strings = sharedStrings(path);
    const std::vector<std::string> styles = styleFormats(path);
    // Accepts both a self-closed cell and one with content. For the self-closed form the third
    // group is empty, so the cell is skipped below for want of a value.
    static const std::regex cell(R"re(<c r="([A-Z]+\d+)"((?: [a-z]+="[^"]*")*)(?:/>|>([\s\S]*?)</c>))re");
    static const std::regex style(R"re( s="(\d+)")re");
    static const std::regex type(R"re( t="([a-z]+)")re");
    static const std::regex value(R"(<v>([^<]*)</v>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[2];
        const std::string inner = (*it)[3];
        std::smatch found;
        if (!std::regex_search(inner, found, value))
            continue; // a styled empty cell (the merged header's covered cells)
        XlsxCell read;
        const std::string stored = found[1];
        std::smatch typed;
        // With t="s" the stored value is an index into the shared strings. In the other cases the
        // stored text is kept as it is and the kind is 'n'.
        if (std::regex_search(attributes, typed, type) && typed[1] == "s") {
            read.kind = 's';
            const auto index = static_cast<std::size_t>(std::stoul(stored));
            read.text = index < strings.size() ? strings[index] : "";
        } else {
            read.kind = 'n';
            read.text = stored;
        }
        std::smatch styled;
        // A cell without an s attribute uses style 0.
        const auto styleIndex = std::regex_search(attributes, styled, style)
                                    ? static_cast<std::size_t>(std::stoul(styled[1]))
                                    : 0;
        read.format = styleIndex < styles.size() ? styles[styleIndex] : "General";
        cells[(*it)[1]] = read;
    }
    return cells;
}

std::string xlsxSheetNames(const std::string& path) {
    const std::string xml = unzipped(path, "xl/workbook.xml");
    static const std::regex name(R"re(<sheet name="([^"]*)")re");
    std::string names;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator(); ++it) {
        if (!names.empty())
            names += ' ';
        names += unescaped((*it)[1]);
    }
    return names;
}

std::string xlsxMergedRanges(const std::string& path, int sheet) {
    const std::string xml = unzipped(path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    static const std::regex merge(R"re(<mergeCell ref="([A-Z0-9:]+)")re");
    std::string ranges;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), merge); it != std::sregex_iterator(); ++it) {
        if (!ranges.empty())
            ranges += ' ';
        ranges += (*it)[1].str();
    }
    return ranges;
}

std::string serialAsDate(const std::string& serial) {
    using namespace std::chrono;
    // Counting from 30 December 1899 allows for the 29 February 1900 that the spreadsheet calendar
    // includes although it never existed, so dates are right from 1 March 1900 on. Serial 45698
    // gives 10/02/2025. stol stops at a decimal point, which drops a time of day.
    const sys_days day = sys_days{1899y / December / 30} + days{std::stol(serial)};
    const year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}
