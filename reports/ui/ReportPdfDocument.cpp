/*
 * Writes laid-out pages to a PDF through libHaru, using the standard PDF fonts instead of the
 * painter. The constructor creates the document, addPage is called once for each page in output
 * order, and finish comes last, copying the result to the output file and committing it. Fonts are
 * looked up once and shared by all pages. Library errors are collected in a flag that check()
 * turns into an exception.
 */
#include "reports/ui/ReportPdfDocument.h"

#include <hpdf.h>

#include <QFontMetricsF>

#include <array>
#include <cstdint>
#include <vector>

#include "data/Errors.h"
#include "data/OutputFile.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"
#include "reports/ui/QtTextMeasurer.h"

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// The painter's frame line: 0.2 mm, the engine's default.
constexpr double frameLineWidth = 0.2 * pointsPerMm;
// Ascents are measured this many times larger than the font and scaled back, clear of hinting.
constexpr double measuringScale = 20.0;

// A family containing "Courier" maps to Courier and any other to Helvetica. Bold adds 1 to the
// index and italic 2, so bold italic is 3, the BoldOblique name.
const char* standardFontName(const FontSpec& spec) {
    const bool fixedPitch = spec.family.find("Courier") != std::string::npos;
    static constexpr std::array<const char*, 4> sans = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                        "Helvetica-BoldOblique"};
    static constexpr std::array<const char*, 4> mono = {"Courier", "Courier-Bold", "Courier-Oblique",
                                                        "Courier-BoldOblique"};
    const std::size_t style = (spec.bold ? 1U : 0U) + (spec.italic ? 2U : 0U);
    return fixedPitch ? mono[style] : sans[style];
}

// libHaru calls this from C code, which an exception must not cross, so the error is only noted.
// The flag is never cleared, so one check() can cover a run of calls.
void recordError(HPDF_STATUS, HPDF_STATUS, void* failed) {
    *static_cast<bool*>(failed) = true;
}

} // namespace

struct ReportPdfDocument::Document {
    struct Font {
        FontSpec spec;
        HPDF_Font font = nullptr;
        double ascent = 0; // points, as the painter's font has it
    };

    std::string fileName;
    OutputFile output;
    double pageWidth = 0;  // points
    double pageHeight = 0; // points
    // The library holds this flag's address as its error handler's data, so the Document must stay
    // where it was allocated.
    bool failed = false;
    HPDF_Doc pdf = nullptr;
    std::vector<Font> fonts;

    Document(const std::string& name, const std::string& workingFolder)
        : fileName(name), output(name, workingFolder) {}
    ~Document() {
        // Null after finish(), which frees the document itself.
        if (pdf)
            HPDF_Free(pdf);
    }

    void check() const {
        if (failed || !pdf)
            throw EFileError(formatMessage(msgCannotCreateFile, {fileName}));
    }

    // Returns an index rather than a reference, because adding a font may move the vector's
    // contents. The size is part of the comparison, as the stored ascent depends on it.
    std::size_t fontFor(const FontSpec& spec) {
        for (std::size_t index = 0; index < fonts.size(); ++index)
            if (fonts[index].spec == spec)
                return index;
        Font font{spec, HPDF_GetFont(pdf, standardFontName(spec), "WinAnsiEncoding"), 0};
        check();
        QFont measured = reportFont(spec, spec.pointSize);
        // The pixel size replaces the point size set above: 10 points are measured at 200 pixels,
        // so an ascent of 181 comes back as 9.05 points.
        measured.setPixelSize(static_cast<int>(spec.pointSize * measuringScale));
        font.ascent = QFontMetricsF(measured).ascent() / measuringScale;
        fonts.push_back(font);
        return fonts.size() - 1;
    }
};

ReportPdfDocument::ReportPdfDocument(const std::string& fileName, const std::string& title, double pageWidth,
                                     double pageHeight, const std::string& workingFolder)
    : document_(std::make_unique<Document>(fileName, workingFolder)) {
    Document& d = *document_;
    d.pageWidth = pageWidth * pointsPerMm;
    d.pageHeight = pageHeight * pointsPerMm;
    d.pdf = HPDF_New(recordError, &d.failed);
    d.check();
    HPDF_SetCompressionMode(d.pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(d.pdf, HPDF_INFO_TITLE, utf8ToWindows1252(title).c_str());
    HPDF_SetInfoAttr(d.pdf, HPDF_INFO_CREATOR, "Zalvo");
    d.check();
}

// Defined here, where Document is a complete type, as destroying a unique_ptr to it requires.
ReportPdfDocument::~ReportPdfDocument() = default;

void ReportPdfDocument::addPage(const LaidOutPage& laidOut) {
    Document& d = *document_;
    HPDF_Page page = HPDF_AddPage(d.pdf);
    d.check();
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(d.pageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(d.pageHeight));
    // PDF measures up from the bottom edge; the layout down from the top.
    const auto x = [](double mm) { return static_cast<HPDF_REAL>(mm * pointsPerMm); };
    // On an A4 page 841.89 points high, 10 mm from the top is 28.35 points down, which gives
    // 813.54.
    const auto y = [&](double mm) { return static_cast<HPDF_REAL>(d.pageHeight - mm * pointsPerMm); };

    // The frames first, as one path: a square cap, as the painter's pen draws them.
    HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(frameLineWidth));
    HPDF_Page_SetLineCap(page, HPDF_PROJECTING_SCUARE_END);
    bool anyLine = false;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        HPDF_Page_MoveTo(page, x(x1), y(y1));
        HPDF_Page_LineTo(page, x(x2), y(y2));
        anyLine = true;
    };
    for (const PlacedBand& band : laidOut.bands) {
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
    // Stroking is valid only while a path is open, so a page without frames would otherwise raise
    // a library error. The stroke also closes the path before text begins.
    if (anyLine)
        HPDF_Page_Stroke(page);

    HPDF_Page_BeginText(page);
    // SIZE_MAX matches no index, so the first text sets its font.
    std::size_t current = SIZE_MAX; // a page starts without a font
    std::string text;
    for (const PlacedBand& band : laidOut.bands) {
        for (const PlacedElement& element : band.elements) {
            if (element.text.empty())
                continue;
            const ReportElement& source = *element.source;
            const std::size_t fontIndex = d.fontFor(source.font);
            const Document::Font& font = d.fonts[fontIndex];
            if (fontIndex != current) {
                HPDF_Page_SetFontAndSize(page, font.font, static_cast<HPDF_REAL>(font.spec.pointSize));
                current = fontIndex;
            }
            // One byte per character, to match the WinAnsiEncoding the fonts were requested with.
            text = utf8ToWindows1252(element.text);
            double left = element.x * pointsPerMm;
            if (source.alignment != TextAlignment::Left) {
                // The width is measured in the page's current font, so the font must already be
                // set. In a box of 100 points a text of 60 leaves 40: right alignment shifts it by
                // 40, centring by 20. Text wider than its box gives a negative shift and starts
                // left of it.
                const double room = element.width * pointsPerMm - HPDF_Page_TextWidth(page, text.c_str());
                left += source.alignment == TextAlignment::Right ? room : room / 2;
            }
            // PDF places text by its baseline, so the ascent is taken off as well to bring the top
            // of the text to the element's top.
            HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left),
                              static_cast<HPDF_REAL>(d.pageHeight - element.y * pointsPerMm - font.ascent),
                              text.c_str());
        }
    }
    HPDF_Page_EndText(page);
    d.check();
}

void ReportPdfDocument::finish() {
    Document& d = *document_;
    HPDF_SaveToStream(d.pdf);
    d.check();
    // Rewinds the stream, so that reading starts at the first byte.
    HPDF_ResetStream(d.pdf);
    std::vector<HPDF_BYTE> buffer(1 << 16);
    for (;;) {
        // In and out: the buffer's capacity goes in and the number of bytes read comes back, so it
        // is set afresh on each pass.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(buffer.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(d.pdf, buffer.data(), &size);
        // Written before the status is tested, because the last bytes can arrive together with the
        // end-of-stream status.
        if (size > 0)
            d.output.write({reinterpret_cast<const char*>(buffer.data()), size});
        if (status == HPDF_STREAM_EOF)
            break;
        if (status != HPDF_OK)
            throw EFileError(formatMessage(msgCannotCreateFile, {d.fileName}));
    }
    HPDF_Free(d.pdf);
    d.pdf = nullptr;
    // Committed only after every byte was written; an exception earlier leaves the output
    // uncommitted.
    d.output.commit();
}
