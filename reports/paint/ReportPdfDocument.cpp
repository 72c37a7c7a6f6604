#include "reports/paint/ReportPdfDocument.h"

#include <QByteArray>
#include <QFontMetricsF>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/OutputFile.h"
#include "data/Windows1252.h"
#include "reports/paint/QtTextMeasurer.h"

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// The painter's frame line: 0.2 mm, the engine's default.
constexpr double frameLineWidth = 0.2 * pointsPerMm;
// Fonts are measured this many times larger than their size and scaled back, clear of hinting.
constexpr double measuringScale = 20.0;
// The objects written first are numbered first; their bodies come at the end, once pages are known.
constexpr int catalogObject = 1;
constexpr int pagesObject = 2;
constexpr int infoObject = 3;

const char* standardFontName(const FontFace& face) {
    const bool fixedPitch = face.family.find("Courier") != std::string::npos;
    static constexpr std::array<const char*, 4> sans = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                        "Helvetica-BoldOblique"};
    static constexpr std::array<const char*, 4> mono = {"Courier", "Courier-Bold", "Courier-Oblique",
                                                        "Courier-BoldOblique"};
    const std::size_t style = (face.bold ? 1U : 0U) + (face.italic ? 2U : 0U);
    return fixedPitch ? mono[style] : sans[style];
}

void appendNumber(std::string& out, double value, int decimals = 3) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    out.append(buffer.data(), result.ptr);
}

void appendInteger(std::string& out, std::uint64_t value, int width = 0) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const auto length = static_cast<int>(result.ptr - buffer.data());
    if (width > length)
        out.append(static_cast<std::size_t>(width - length), '0');
    out.append(buffer.data(), result.ptr);
}

// A PDF literal string of Windows-1252 bytes (which WinAnsiEncoding shows as the same characters).
void appendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    out += ')';
}

// A PDF text string in UTF-16BE with its byte order mark, hex-written: the document's own text encoding
// for any character (Windows-1252 and PDF's default encoding differ at 0x80 to 0x9F, the euro among them).
void appendTextString(std::string& out, std::string_view utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "<FEFF";
    for (const QChar character : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))
        for (const int shift : {12, 8, 4, 0})
            out += hex[(character.unicode() >> shift) & 0xF];
    out += '>';
}

QString unicodeOf(char windows1252) {
    return QString::fromStdString(windows1252ToUtf8(std::string(1, windows1252)));
}

} // namespace

struct ReportPdfDocument::Document {
    struct Font {
        FontFace face;
        int object = 0;
        double ascent = 0;                // points per point of size, as the painter's font has it
        std::array<double, 256> widths{}; // advance per Windows-1252 byte, points per point of size
        // The measuring font's kerning of each pair of bytes met so far (first byte * 256 + second),
        // points per point of size: the layout and the painter kern, so the PDF kerns the same pairs.
        std::unordered_map<std::uint16_t, double> kerning;
        std::shared_ptr<QFontMetricsF> metrics;
        double measuredSize = 0;
    };

    OutputFile output;
    std::string title;     // UTF-8
    double pageWidth = 0;  // points
    double pageHeight = 0; // points
    double drawHeight = 0; // points: the report's page height, which the scale brings to the paper's
    double scale = 1;
    std::uint64_t written = 0;
    std::vector<std::uint64_t> offsets{0, 0, 0, 0}; // by object number; 0 is the free list's head
    std::vector<int> pages;                         // the page objects, in order
    std::vector<Font> fonts;
    std::string buffer;

    Document(const std::string& name, const std::string& workingFolder) : output(name, workingFolder) {}

    void write(std::string_view bytes) {
        output.write(bytes);
        written += bytes.size();
    }
    int newObject() {
        offsets.push_back(0);
        return static_cast<int>(offsets.size() - 1);
    }
    // The object's body may come in parts, so a stream is written out without being copied.
    void writeObject(int object, std::initializer_list<std::string_view> body) {
        offsets[static_cast<std::size_t>(object)] = written;
        std::string head;
        appendInteger(head, static_cast<std::uint64_t>(object));
        head += " 0 obj\n";
        write(head);
        for (const std::string_view part : body)
            write(part);
        write("\nendobj\n");
    }
    void writeObject(int object, std::string_view body) { writeObject(object, {body}); }

    std::size_t fontFor(const FontFace& face) {
        for (std::size_t index = 0; index < fonts.size(); ++index)
            if (fonts[index].face == face)
                return index;
        Font font{face, newObject(), 0, {}, {}, {}, 0};
        // Widths and ascent of the font the layout measures: the standard font is its metric twin.
        QFont measured = reportFont(face, face.pointSize);
        const double size = face.pointSize * measuringScale;
        measured.setPixelSize(static_cast<int>(size));
        font.metrics = std::make_shared<QFontMetricsF>(measured);
        font.measuredSize = size;
        font.ascent = font.metrics->ascent() / size;
        for (int byte = 0x20; byte < 256; ++byte)
            font.widths[static_cast<std::size_t>(byte)] =
                font.metrics->horizontalAdvance(unicodeOf(static_cast<char>(byte))) / size;
        writeObject(font.object, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") +
                                     standardFontName(face) + " /Encoding /WinAnsiEncoding >>");
        fonts.push_back(font);
        return fonts.size() - 1;
    }

    // How much the measuring font moves the second byte of a pair from where the widths alone put it.
    static double kerningOf(Font& font, char first, char second) {
        const auto pair = static_cast<std::uint16_t>(static_cast<unsigned char>(first) * 256U +
                                                     static_cast<unsigned char>(second));
        if (const auto known = font.kerning.find(pair); known != font.kerning.end())
            return known->second;
        const double together =
            font.metrics->horizontalAdvance(unicodeOf(first) + unicodeOf(second)) / font.measuredSize;
        const double kerning = together - font.widths[static_cast<unsigned char>(first)] -
                               font.widths[static_cast<unsigned char>(second)];
        // Below a thousandth of the size is rounding, not kerning.
        const double kept = std::abs(kerning) < 0.001 ? 0.0 : kerning;
        font.kerning.emplace(pair, kept);
        return kept;
    }

    // The text's width as the layout measures it: the widths of its bytes and the kerning of its pairs.
    static double textWidth(Font& font, std::string_view bytes) {
        double width = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            width += font.widths[static_cast<unsigned char>(bytes[i])];
            if (i > 0)
                width += kerningOf(font, bytes[i - 1], bytes[i]);
        }
        return width * font.face.pointSize;
    }

    // The text as a TJ array: runs of bytes, with each pair's kerning between them in thousandths of
    // the size (TJ moves the next glyph left by a positive number).
    static void appendKernedText(std::string& out, Font& font, std::string_view bytes) {
        out += '[';
        std::size_t runStart = 0;
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            const double kerning = kerningOf(font, bytes[i - 1], bytes[i]);
            if (kerning == 0.0)
                continue;
            appendLiteral(out, bytes.substr(runStart, i - runStart));
            out += ' ';
            appendNumber(out, -kerning * 1000.0);
            out += ' ';
            runStart = i;
        }
        appendLiteral(out, bytes.substr(runStart));
        out += "] TJ\n";
    }

    // A page's content stream, in its parts, and the page object that shows it.
    void appendFrames(std::string& content, const LaidOutPage& page) const;
    std::vector<bool> appendTexts(std::string& content, const LaidOutPage& page);
    int writeContentStream(const std::string& content);
    void writePage(int contentObject, const std::vector<bool>& usedFonts);
};

ReportPdfDocument::ReportPdfDocument(const std::string& fileName, const std::string& title, double pageWidth,
                                     double pageHeight, const std::string& workingFolder)
    : document_(std::make_unique<Document>(fileName, workingFolder)) {
    Document& d = *document_;
    d.title = title;
    d.pageWidth = pageWidth * pointsPerMm;
    d.pageHeight = pageHeight * pointsPerMm;
    d.drawHeight = d.pageHeight;
    d.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

ReportPdfDocument::~ReportPdfDocument() = default;

// The frames, as the painter's pen draws them: 0.2 mm, square caps, black.
void ReportPdfDocument::Document::appendFrames(std::string& content, const LaidOutPage& page) const {
    appendNumber(content, frameLineWidth);
    content += " w 2 J 0 G\n";
    bool anyLine = false;
    // PDF measures up from the bottom edge; the layout down from the top.
    const auto point = [&](double xMm, double yMm, const char* op) {
        appendNumber(content, xMm * pointsPerMm);
        content += ' ';
        appendNumber(content, drawHeight - yMm * pointsPerMm);
        content += op;
    };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        point(x1, y1, " m ");
        point(x2, y2, " l\n");
        anyLine = true;
    };
    for (const PlacedBand& band : page.bands) {
        const FrameLines& frame = band.source->frame;
        const double right = band.x + band.width;
        const double bottom = band.y + band.source->height;
        if (frame.top)
            line(band.x, band.y, right, band.y);
        if (frame.bottom)
            line(band.x, bottom, right, bottom);
        if (frame.left)
            line(band.x, band.y, band.x, bottom);
        if (frame.right)
            line(right, band.y, right, bottom);
    }
    if (anyLine)
        content += "S\n";
}

// Each text aligned in its box by the font's widths, its baseline one ascent below the box's top. Returns
// which fonts (by index) the page uses; a font met for the first time is written out here.
std::vector<bool> ReportPdfDocument::Document::appendTexts(std::string& content, const LaidOutPage& page) {
    content += "BT 0 g\n";
    std::size_t current = SIZE_MAX; // a page starts without a font
    std::vector<bool> used(fonts.size());
    std::string text;
    for (const PlacedBand& band : page.bands) {
        for (const PlacedElement& element : band.elements) {
            if (element.text.empty())
                continue;
            const ReportElement& source = *element.source;
            const std::size_t fontIndex = fontFor(source.font);
            Font& font = fonts[fontIndex];
            if (fontIndex != current) {
                content += "/F";
                appendInteger(content, fontIndex + 1);
                content += ' ';
                appendNumber(content, font.face.pointSize);
                content += " Tf\n";
                current = fontIndex;
                used.resize(fonts.size());
                used[fontIndex] = true;
            }
            text = utf8ToWindows1252(element.text);
            double left = element.x * pointsPerMm;
            if (source.alignment != TextAlignment::Left) {
                const double room = element.width * pointsPerMm - textWidth(font, text);
                left += source.alignment == TextAlignment::Right ? room : room / 2;
            }
            content += "1 0 0 1 ";
            appendNumber(content, left);
            content += ' ';
            appendNumber(content, drawHeight - element.y * pointsPerMm - font.ascent * font.face.pointSize);
            content += " Tm ";
            appendKernedText(content, font, text);
        }
    }
    content += "ET\n";
    return used;
}

// The content, compressed (qCompress's zlib stream after its four-byte length), as a new object.
int ReportPdfDocument::Document::writeContentStream(const std::string& content) {
    const QByteArray packed =
        qCompress(reinterpret_cast<const uchar*>(content.data()), static_cast<qsizetype>(content.size()), 6);
    const std::string_view stream(packed.constData() + 4, static_cast<std::size_t>(packed.size() - 4));
    const int contentObject = newObject();
    std::string head = "<< /Length ";
    appendInteger(head, stream.size());
    head += " /Filter /FlateDecode >>\nstream\n";
    writeObject(contentObject, {head, stream, "\nendstream"});
    return contentObject;
}

// The page object: its size, its content and the fonts it uses.
void ReportPdfDocument::Document::writePage(int contentObject, const std::vector<bool>& usedFonts) {
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    appendNumber(page, pageWidth);
    page += ' ';
    appendNumber(page, pageHeight);
    page += "] /Contents ";
    appendInteger(page, static_cast<std::uint64_t>(contentObject));
    page += " 0 R /Resources << /Font <<";
    for (std::size_t index = 0; index < usedFonts.size(); ++index) {
        if (!usedFonts[index])
            continue;
        page += " /F";
        appendInteger(page, index + 1);
        page += ' ';
        appendInteger(page, static_cast<std::uint64_t>(fonts[index].object));
        page += " 0 R";
    }
    page += " >> >> >>";
    const int pageObject = newObject();
    writeObject(pageObject, page);
    pages.push_back(pageObject);
}

void ReportPdfDocument::addPage(const LaidOutPage& laidOut) {
    Document& d = *document_;
    std::string& content = d.buffer;
    content.clear();
    if (d.scale != 1) {
        content += "q ";
        appendNumber(content, d.scale, 6);
        content += " 0 0 ";
        appendNumber(content, d.scale, 6);
        content += " 0 0 cm\n";
    }
    d.appendFrames(content, laidOut);
    const std::vector<bool> usedFonts = d.appendTexts(content, laidOut);
    if (d.scale != 1)
        content += "Q\n";
    d.writePage(d.writeContentStream(content), usedFonts);
}

void ReportPdfDocument::setScale(double scale) {
    Document& d = *document_;
    d.scale = scale;
    d.drawHeight = d.pageHeight / scale;
}

void ReportPdfDocument::finish() {
    Document& d = *document_;
    std::string body = "<< /Type /Pages /Count ";
    appendInteger(body, d.pages.size());
    body += " /Kids [";
    for (const int page : d.pages) {
        body += ' ';
        appendInteger(body, static_cast<std::uint64_t>(page));
        body += " 0 R";
    }
    body += " ] >>";
    d.writeObject(pagesObject, body);
    d.writeObject(catalogObject, "<< /Type /Catalog /Pages 2 0 R >>");
    body = "<< /Title ";
    appendTextString(body, d.title);
    body += " /Creator (Zalvo) /Producer (Zalvo) >>";
    d.writeObject(infoObject, body);

    const std::uint64_t xref = d.written;
    std::string table = "xref\n0 ";
    appendInteger(table, d.offsets.size());
    table += "\n0000000000 65535 f \n";
    for (std::size_t object = 1; object < d.offsets.size(); ++object) {
        appendInteger(table, d.offsets[object], 10);
        table += " 00000 n \n";
    }
    table += "trailer\n<< /Size ";
    appendInteger(table, d.offsets.size());
    table += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
    appendInteger(table, xref);
    table += "\n%%EOF\n";
    d.write(table);
    d.output.commit();
}
