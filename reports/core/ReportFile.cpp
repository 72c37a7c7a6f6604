/*
 * Stores a laid-out report as lines of tab-separated fields and reads it back. writeReport
 * produces the text a page at a time, for a string or for a file. Reading goes through
 * openReportText to SavedPages, which parses the whole text once on opening and afterwards parses
 * single pages again on request. Damage found while parsing travels as Damaged and leaves as a
 * ZalvoError naming the file. The tags, words and field order of writeReport must stay in step
 * with parseHeader and parsePage.
 */
#include "reports/core/ReportFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/OutputFile.h"
#include "data/TableMessages.h"
#include "reports/core/ReportFileLimits.h"
#include "reports/core/ReportMessages.h"

namespace {

constexpr std::string_view magicTag = "ZALVO INFORME";
constexpr std::string_view magicVersion = "1";
// Bounds that no report of the program comes near; past them a file is taken as damaged rather than
// letting a forged count or size drive memory.
constexpr double largestMillimetres = 100000;
// Fits in an int, which the page count is later cast to.
constexpr std::size_t largestCount = 50'000'000;
constexpr std::uintmax_t largestFileSize = std::uintmax_t{2} << 30;

// ---- writing ----

std::string number(double value) {
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale. That takes at most 24 characters, so the buffer cannot run out.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Tabs separate fields and line feeds end lines, so neither may stay raw in a text. The backslash
// is doubled so that a text holding a backslash and a t is not read back as a tab.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The words are part of the file format and must match the table in bandKind. The last kind leaves
// the switch, so the function has a value to return on each path.
const char* bandKindWord(BandKind kind) {
    switch (kind) {
    case BandKind::Title:
        return "titulo";
    case BandKind::ColumnHeader:
        return "cabecera";
    case BandKind::Detail:
        return "detalle";
    case BandKind::Summary:
        break;
    }
    return "resumen";
}

const char* elementKindWord(ElementKind kind) {
    switch (kind) {
    case ElementKind::Label:
        return "etiqueta";
    case ElementKind::DataText:
        return "dato";
    case ElementKind::Expression:
        return "expresion";
    case ElementKind::SystemDate:
        break;
    }
    return "fecha";
}

const char* alignmentWord(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left:
        return "izquierda";
    case TextAlignment::Right:
        return "derecha";
    case TextAlignment::Center:
        break;
    }
    return "centro";
}

// Gathers lines until clear is called. It escapes nothing: texts must come in through escaped, or
// a tab in them would add a field.
class LineWriter {
public:
    // Appends a tab before each further field: line("hoja", "3") adds hoja, a tab, 3 and a line
    // feed.
    template <typename... Fields> void line(std::string_view first, const Fields&... rest) {
        out_ += first;
        ((out_ += '\t', out_ += rest), ...);
        out_ += '\n';
    }
    std::string_view text() const { return out_; }
    void clear() { out_.clear(); }

private:
    std::string out_;
};

std::string fontFields(const FontFace& font) {
    return escaped(font.family) + "\t" + number(font.pointSize) + "\t" + (font.bold ? "1" : "0") + "\t" +
           (font.italic ? "1" : "0");
}

// ---- reading ----

struct Damaged {};

// Walks the text without copying it, so the text must outlive the walker and the views it gives.
class TabbedLines {
public:
    explicit TabbedLines(std::string_view text, std::size_t position = 0)
        : text_(text), position_(position) {}

    // The next line split at its tabs; it must have exactly `count` fields and start with `tag`.
    const std::vector<std::string_view>& next(std::string_view tag, std::size_t count) {
        // A last line without its line feed counts as damage, which catches a text cut short in
        // mid-line.
        const std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos)
            throw Damaged{};
        const std::string_view line = text_.substr(position_, end - position_);
        position_ = end + 1;
        // The vector is reused, so the fields of one line are gone once the next is asked for.
        fields_.clear();
        std::size_t start = 0;
        for (;;) {
            // Empty fields are kept: two tabs in a row give an empty view between them, and a line
            // with n tabs gives n + 1 fields.
            const std::size_t tab = line.find('\t', start);
            fields_.push_back(
                line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (fields_.size() != count || fields_[0] != tag)
            throw Damaged{};
        return fields_;
    }
    bool atEnd() const { return position_ == text_.size(); }
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::vector<std::string_view> fields_;
};

// Undoes escaped. Raw tabs and line feeds cannot arrive here, as the reader has split on them; a
// raw carriage return is refused because the writer escapes it.
std::string unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r')
            throw Damaged{};
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            throw Damaged{};
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            throw Damaged{};
        }
    }
    return out;
}

// A text as the program writes one: no longer than the longest any element of its reports prints.
std::string limitedText(std::string_view escapedText) {
    const std::size_t longest = reportFileLimits().longestText;
    // Up to four bytes a character, each escaped to two at most: the cheap refusal first.
    if (escapedText.size() > 8 * longest)
        throw Damaged{};
    std::string text = unescaped(escapedText);
    // Counts the bytes that do not continue a UTF-8 character: Kilógramos has 11 bytes but 10
    // characters.
    const auto characters = std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (static_cast<std::size_t>(characters) > longest)
        throw Damaged{};
    return text;
}

// Also reads point sizes. The whole field must be a number, so 12mm fails, and the finite test is
// needed because from_chars accepts inf and nan.
double millimetres(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > largestMillimetres)
        throw Damaged{};
    return value;
}

// An unsigned from_chars takes no sign, so -1 fails here instead of wrapping to a huge count; an
// empty field fails too.
std::size_t count(std::string_view text, std::size_t largest = largestCount) {
    std::size_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value > largest)
        throw Damaged{};
    return value;
}

bool flag(std::string_view text) {
    if (text != "0" && text != "1")
        throw Damaged{};
    return text == "1";
}

template <typename Enum, std::size_t N>
Enum word(std::string_view text, const std::pair<const char*, Enum> (&words)[N]) {
    for (const auto& [name, value] : words)
        if (text == name)
            return value;
    throw Damaged{};
}

BandKind bandKind(std::string_view text) {
    static const std::pair<const char*, BandKind> words[] = {{"titulo", BandKind::Title},
                                                             {"cabecera", BandKind::ColumnHeader},
                                                             {"detalle", BandKind::Detail},
                                                             {"resumen", BandKind::Summary}};
    return word(text, words);
}

ElementKind elementKind(std::string_view text) {
    static const std::pair<const char*, ElementKind> words[] = {{"etiqueta", ElementKind::Label},
                                                                {"dato", ElementKind::DataText},
                                                                {"expresion", ElementKind::Expression},
                                                                {"fecha", ElementKind::SystemDate}};
    return word(text, words);
}

TextAlignment alignment(std::string_view text) {
    static const std::pair<const char*, TextAlignment> words[] = {{"izquierda", TextAlignment::Left},
                                                                  {"derecha", TextAlignment::Right},
                                                                  {"centro", TextAlignment::Center}};
    return word(text, words);
}

// Takes four fields in a row from index first: 1 in a fuente line, 9 in an elemento line.
FontFace font(const std::vector<std::string_view>& fields, std::size_t first) {
    FontFace result;
    result.family = limitedText(fields[first]);
    result.pointSize = millimetres(fields[first + 1]);
    const ReportFileLimits& limits = reportFileLimits();
    if (!(result.pointSize >= limits.smallestPointSize && result.pointSize <= limits.largestPointSize))
        throw Damaged{};
    result.bold = flag(fields[first + 2]);
    result.italic = flag(fields[first + 3]);
    return result;
}

struct FileHeader {
    std::shared_ptr<const ReportTemplate> layoutTemplate;
    std::size_t pageCount = 0;
    int detailRows = 0;
};

// Reads the lines up to the page count and leaves the reader at the first page. textSize serves
// only to bound that count.
FileHeader parseHeader(TabbedLines& lines, std::size_t textSize) {
    if (lines.next(magicTag, 2)[1] != magicVersion)
        throw Damaged{};

    auto layoutTemplate = std::make_shared<ReportTemplate>();
    {
        const auto& f = lines.next("informe", 5);
        layoutTemplate->name = limitedText(f[1]);
        layoutTemplate->reportTitle = limitedText(f[2]);
        layoutTemplate->dataSetName = limitedText(f[3]);
        layoutTemplate->printIfEmpty = flag(f[4]);
    }
    {
        const auto& f = lines.next("pagina", 7);
        PageSetup& page = layoutTemplate->page;
        page.width = millimetres(f[1]);
        page.height = millimetres(f[2]);
        page.marginTop = millimetres(f[3]);
        page.marginBottom = millimetres(f[4]);
        page.marginLeft = millimetres(f[5]);
        page.marginRight = millimetres(f[6]);
        if (!(page.width > 0) || !(page.height > 0))
            throw Damaged{};
    }
    layoutTemplate->font = font(lines.next("fuente", 5), 1);
    // Resizes come before the lines that should fill them, so the limits on the counts are what
    // keeps memory bounded.
    const std::size_t bandCount = count(lines.next("bandas", 2)[1], 64);
    layoutTemplate->bands.resize(bandCount);
    for (ReportBand& band : layoutTemplate->bands) {
        // f is the reader's own vector, so its last field, the element count, has to be read
        // before the first elemento line replaces it.
        const auto& f = lines.next("banda", 10);
        band.name = limitedText(f[1]);
        band.kind = bandKind(f[2]);
        band.height = millimetres(f[3]);
        band.frame = {flag(f[4]), flag(f[5]), flag(f[6]), flag(f[7])};
        band.linkBand = limitedText(f[8]);
        band.elements.resize(count(f[9], reportFileLimits().elementsPerBand));
        for (ReportElement& element : band.elements) {
            const auto& e = lines.next("elemento", 14);
            element.name = limitedText(e[1]);
            element.kind = elementKind(e[2]);
            element.text = limitedText(e[3]);
            element.x = millimetres(e[4]);
            element.top = millimetres(e[5]);
            element.width = millimetres(e[6]);
            element.height = millimetres(e[7]);
            element.alignment = alignment(e[8]);
            element.font = font(e, 9);
            element.autoSize = flag(e[13]);
        }
    }

    FileHeader header;
    header.layoutTemplate = layoutTemplate;
    const auto& f = lines.next("paginas", 3);
    // The shortest page line is hoja, a tab, one digit and a line feed, 7 bytes, so a text of 700
    // bytes can claim 100 pages at most.
    header.pageCount = count(f[1]);
    // The bound of 2 to the 30th keeps the cast to int from overflowing.
    header.detailRows = static_cast<int>(count(f[2], 1u << 30));
    // Every page takes at least a line of the file: a count beyond what the rest can hold is forged.
    if (header.pageCount == 0 || header.pageCount > textSize / 7)
        throw Damaged{};
    return header;
}

// Fills page in place, so a Damaged thrown midway leaves it half changed. Its source pointers lead
// into layoutTemplate, which must outlive the page and keep its bands where they are.
void parsePage(TabbedLines& lines, const ReportTemplate& layoutTemplate, LaidOutPage& page) {
    const ReportFileLimits& limits = reportFileLimits();
    page.bands.resize(count(lines.next("hoja", 2)[1], limits.bandsPerPage));
    for (PlacedBand& placed : page.bands) {
        const auto& b = lines.next("banda", 5);
        // The index picks a band of the template and is checked before use: with three bands, 0 to
        // 2 are valid.
        const std::size_t index = count(b[1]);
        if (index >= layoutTemplate.bands.size())
            throw Damaged{};
        const ReportBand& band = layoutTemplate.bands[index];
        placed.source = &band;
        placed.x = millimetres(b[2]);
        placed.y = millimetres(b[3]);
        placed.width = millimetres(b[4]);
        placed.elements.resize(band.elements.size());
        for (std::size_t i = 0; i < band.elements.size(); ++i) {
            const auto& e = lines.next("texto", 5);
            PlacedElement& element = placed.elements[i];
            element.source = &band.elements[i];
            element.x = millimetres(e[1]);
            element.y = millimetres(e[2]);
            element.width = millimetres(e[3]);
            element.text = limitedText(e[4]);
        }
    }
}

// A report file's pages, read as they are asked for from the file's bytes, which are checked whole
// once, page by page, when it is opened.
class SavedPages : public ReportPages {
public:
    SavedPages(std::string text, std::string displayName)
        : text_(std::move(text)), displayName_(std::move(displayName)) {
        // The reader must look at the member, not the moved-from parameter, because its views
        // point into the text.
        TabbedLines lines(text_);
        const FileHeader header = parseHeader(lines, text_.size());
        template_ = header.layoutTemplate;
        pageCount_ = static_cast<int>(header.pageCount);
        detailRows_ = header.detailRows;
        firstPage_ = lines.position();
        // All pages are parsed into the same page_, so checking a long report holds one page at a
        // time.
        for (std::size_t page = 0; page < header.pageCount; ++page)
            parsePage(lines, *template_, page_);
        lines.next("fin", 1);
        if (!lines.atEnd())
            throw Damaged{};
        // The check leaves page_ holding the last page, but nextPage_ at 0 keeps it from being
        // handed out as that.
        rewind();
    }

    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override { return template_; }
    int pageCount() override { return pageCount_; }
    int detailRows() override { return detailRows_; }

    // Indexes start at 0, the numbers in messages at 1. The reference points to page_, which the
    // next call for another page overwrites.
    const LaidOutPage& page(int index) override {
        if (index < 0 || index >= pageCount_)
            throw ZalvoError(formatMessage(msgPageOutsideReport, {std::to_string(index + 1)}));
        if (index == nextPage_ - 1)
            return page_; // the page handed out last, asked for again
        // The walk only goes forward, so an earlier page means starting again at the first one;
        // reading in order skips nothing.
        if (index < nextPage_)
            rewind();
        // Pages before the one asked for are passed over line by line: only a page's first line starts
        // with "hoja", as texts keep their line breaks escaped.
        while (nextPage_ < index) {
            // The match is the line feed before the tag, so 1 is added to land on the h: a line
            // feed at 179 puts the page at 180. The constructor has parsed pageCount_ pages, so a
            // match exists.
            next_ = text_.find("\nhoja\t", next_ + 1) + 1;
            ++nextPage_;
        }
        TabbedLines lines(text_, next_);
        try {
            parsePage(lines, *template_, page_);
        } catch (const Damaged&) {
            rewind(); // the page kept is half read
            throw ZalvoError(formatMessage(msgNotAReportFile, {displayName_}));
        }
        // Both move together and only after a successful parse, or later calls would start in the
        // wrong place.
        next_ = lines.position();
        ++nextPage_;
        return page_;
    }

private:
    void rewind() {
        next_ = firstPage_;
        nextPage_ = 0;
    }

    const std::string text_;
    const std::string displayName_;
    std::shared_ptr<const ReportTemplate> template_;
    int pageCount_ = 0;
    int detailRows_ = 0;
    std::size_t firstPage_ = 0;
    std::size_t next_ = 0; // where page nextPage_ starts
    int nextPage_ = 0;
    LaidOutPage page_;
};

// Building the object runs the full check, so damage shows on opening rather than at some later
// page.
std::unique_ptr<ReportPages> openReportText(std::string text, const std::string& displayName) {
    try {
        return std::make_unique<SavedPages>(std::move(text), displayName);
    } catch (const Damaged&) {
        throw ZalvoError(formatMessage(msgNotAReportFile, {displayName}));
    }
}

// Writes the file's lines in pieces, a page at a time.
void writeReport(ReportPages& pages, const std::function<void(std::string_view)>& write) {
    const ReportTemplate& layout = *pages.layoutTemplate();
    LineWriter out;
    out.line(magicTag, magicVersion);
    out.line("informe", escaped(layout.name), escaped(layout.reportTitle), escaped(layout.dataSetName),
             std::string(layout.printIfEmpty ? "1" : "0"));
    const PageSetup& page = layout.page;
    out.line("pagina", number(page.width), number(page.height), number(page.marginTop),
             number(page.marginBottom), number(page.marginLeft), number(page.marginRight));
    out.line("fuente", fontFields(layout.font));
    out.line("bandas", std::to_string(layout.bands.size()));
    const auto bit = [](bool on) { return std::string(on ? "1" : "0"); };
    for (const ReportBand& band : layout.bands) {
        out.line("banda", escaped(band.name), std::string(bandKindWord(band.kind)), number(band.height),
                 bit(band.frame.top), bit(band.frame.bottom), bit(band.frame.left), bit(band.frame.right),
                 escaped(band.linkBand), std::to_string(band.elements.size()));
        for (const ReportElement& element : band.elements)
            out.line("elemento", escaped(element.name), std::string(elementKindWord(element.kind)),
                     escaped(element.text), number(element.x), number(element.top), number(element.width),
                     number(element.height), std::string(alignmentWord(element.alignment)),
                     fontFields(element.font), bit(element.autoSize));
    }
    // The count stands before the pages in the file, so it has to be known before the first one is
    // written.
    const int pageCount = pages.pageCount();
    out.line("paginas", std::to_string(pageCount), std::to_string(pages.detailRows()));
    for (int index = 0; index < pageCount; ++index) {
        const LaidOutPage& laidOut = pages.page(index);
        out.line("hoja", std::to_string(laidOut.bands.size()));
        for (const PlacedBand& band : laidOut.bands) {
            // The distance from the first band is the index parsePage reads back, 2 for the third
            // band. It holds only if source points into this same template.
            out.line("banda", std::to_string(band.source - layout.bands.data()), number(band.x),
                     number(band.y), number(band.width));
            for (const PlacedElement& element : band.elements)
                out.line("texto", number(element.x), number(element.y), number(element.width),
                         escaped(element.text));
        }
        // The piece for the first page also carries the header lines; clearing afterwards keeps
        // the buffer to one page.
        write(out.text());
        out.clear();
    }
    out.line("fin");
    write(out.text());
}

} // namespace

std::string reportFileText(const LaidOutReport& report) {
    std::string text;
    writeReport(*pagesOf(report), [&](std::string_view piece) { text += piece; });
    return text;
}

LaidOutReport reportFromFileText(std::string_view text, const std::string& displayName) {
    return collectPages(*openReportText(std::string(text), displayName));
}

void saveReportFile(ReportPages& pages, const std::string& path) {
    OutputFile output(path, ".");
    writeReport(pages, [&](std::string_view piece) { output.write(piece); });
    // Reached only when the pieces were all written; an exception on the way skips the commit.
    output.commit();
}

void saveReportFile(const LaidOutReport& report, const std::string& path) {
    saveReportFile(*pagesOf(report), path);
}

std::unique_ptr<ReportPages> openReportFile(const std::string& path) {
    // Only a regular file is read: a FIFO or a device would block or never end.
    std::error_code error;
    // With an error_code the filesystem calls report failure instead of throwing, so it can leave
    // as the program's own message.
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
        throw EFileError(formatMessage(msgCannotOpenFile, {path}));
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw EFileError(formatMessage(msgCannotOpenFile, {path}));
    if (size > largestFileSize)
        throw ZalvoError(formatMessage(msgNotAReportFile, {path}));
    return openReportText(readWholeFile(path), path);
}

LaidOutReport loadReportFile(const std::string& path) {
    return collectPages(*openReportFile(path));
}
