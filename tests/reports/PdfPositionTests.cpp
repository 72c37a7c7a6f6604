#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>

#include "data/RecordLayouts.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPainter.h"
#include "reports/paint/ReportPdfDocument.h"
#include "tests/common/PdfCheck.h"
#include "tests/reports/PaintTestSupport.h"
#include "tests/reports/ReportTestSupport.h"

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// Helvetica's descender in its standard metrics: pdftotext boxes a word from ascender to descender.
constexpr double helveticaDescender = 0.207;
// Helvetica against the fonts the layout measures (kerning, rounding): well under a character.
constexpr double toleranceMm = 0.3;

struct Word {
    std::string text;
    double left = 0;   // mm from the page's left edge
    double right = 0;  // mm
    double bottom = 0; // mm from the page's top edge to the bottom of the word's box
    bool matched = false;
};

std::string unescapeHtml(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at = 0; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::strlen(entity), character);
    return text;
}

// The words of every page of a PDF as pdftotext finds them, once qpdf finds the file sound.
std::vector<std::vector<Word>> pdfWords(const std::string& file) {
    EXPECT_EQ(pdfStructureProblems(file), "");
    const std::string output = commandOutput("pdftotext -bbox " + file + " - 2>&1");
    static const std::regex wordLine(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    std::vector<std::vector<Word>> pages;
    std::istringstream lines(output);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos)
            pages.emplace_back();
        else if (std::regex_search(line, match, wordLine) && !pages.empty())
            pages.back().push_back({unescapeHtml(match[5]), std::stod(match[1]) / pointsPerMm,
                                    std::stod(match[3]) / pointsPerMm, std::stod(match[4]) / pointsPerMm,
                                    false});
    }
    return pages;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Where the painter puts an element's text: aligned in its box (measured as the layout measures), its
// baseline one ascent of the layout's font below the box's top.
struct Expected {
    double left;
    double right;
    double baseline;
};

Expected expectedPlace(const PlacedElement& element, const TextMeasurer& measurer) {
    const ReportElement& source = *element.source;
    const double width = measurer.textWidth(element.text, source.font);
    double left = element.x;
    if (source.alignment == TextAlignment::Right)
        left = element.x + element.width - width;
    else if (source.alignment == TextAlignment::Center)
        left = element.x + (element.width - width) / 2;
    QFont font = reportFont(source.font, source.font.pointSize);
    font.setPixelSize(static_cast<int>(source.font.pointSize * 20));
    const double ascentMm = QFontMetricsF(font).ascent() / 20 / pointsPerMm;
    return {left, left + width, element.y + ascentMm};
}

} // namespace

// Every text of every page of the PDF is where the layout placed it (and so where the preview and the
// printer paint it), and the PDF holds no other text.
TEST(ReportPdf, EveryTextSitsWhereTheLayoutPlacedIt) {
    // Pairs that fonts kern ("AV", "Te", "11") among plain words.
    const char* descriptions[] = {"Maíz", "Piñones del año", "Cebada AVATAR", "Judías verdes, 2ª",
                                  "Reparación (Tractor) WAVE"};
    const LaidOutReport report = laidOutMovements(60, [&](int row) {
        return MovementRow{std::to_string(row % 28 + 1) + "/02/2024",
                           row % 3 ? "I" : "G",
                           descriptions[row % 5],
                           std::to_string(row % 7) + ",25",
                           "",
                           std::to_string(row) + "1234567,891"};
    });
    const QtTextMeasurer measurer;
    ASSERT_EQ(report.pages.size(), 2u);

    TempFolder folder;
    const std::string file = folder.file("informe.pdf");
    writeReportPdf(report, file);
    std::vector<std::vector<Word>> pages = pdfWords(file);
    ASSERT_EQ(pages.size(), report.pages.size());

    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<Word>& words = pages[p];
        std::size_t expectedWords = 0;
        for (const PlacedBand& band : report.pages[p].bands) {
            for (const PlacedElement& element : band.elements) {
                const std::vector<std::string> texts = wordsOf(element.text);
                if (texts.empty())
                    continue;
                expectedWords += texts.size();
                const Expected place = expectedPlace(element, measurer);
                const double descender = helveticaDescender * element.source->font.pointSize / pointsPerMm;
                const auto near = [&](const Word& word, const std::string& text) {
                    return !word.matched && word.text == text &&
                           std::abs(word.bottom - descender - place.baseline) < toleranceMm;
                };
                // The first word starts at the text's left edge, the last ends at its right edge, the
                // words between follow on the same line.
                Word* first = nullptr;
                for (Word& word : words)
                    if (near(word, texts.front()) && std::abs(word.left - place.left) < toleranceMm)
                        first = &word;
                ASSERT_NE(first, nullptr) << "page " << p + 1 << ": \"" << element.text << "\" not at x "
                                          << place.left << " baseline " << place.baseline;
                first->matched = true;
                Word* previous = first;
                for (std::size_t w = 1; w < texts.size(); ++w) {
                    Word* next = nullptr;
                    for (Word& word : words)
                        if (near(word, texts[w]) && word.left > previous->right && !next)
                            next = &word;
                    ASSERT_NE(next, nullptr) << "page " << p + 1 << ": \"" << element.text << "\"";
                    next->matched = true;
                    previous = next;
                }
                EXPECT_NEAR(previous->right, place.right, toleranceMm)
                    << "page " << p + 1 << ": \"" << element.text << "\"";
            }
        }
        EXPECT_EQ(words.size(), expectedWords) << "page " << p + 1;
    }
}

// A long PDF does not wait in memory for its end: each page is in the new file once added, the name is
// replaced only by finish(), and a document dropped before that leaves the old file as it was.
TEST(ReportPdf, PagesGoToTheNewFileAsTheyAreAddedAndOnlyFinishReplacesTheName) {
    const LaidOutReport report = laidOutMovements(400, [](int row) {
        return MovementRow{
            "03/04/2024", "I", "Trigo \\ (lote " + std::to_string(row) + ")", std::to_string(row) + ",5",
            "",           ""};
    });
    ASSERT_GE(report.pages.size(), 10u);

    TempFolder folder;
    const std::string name = folder.file("informe.pdf");
    writeBytes(name, "el anterior");
    const auto newFileSize = [&] {
        std::uintmax_t size = 0;
        int others = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path() != name) {
                size = entry.file_size();
                ++others;
            }
        EXPECT_EQ(others, 1);
        return size;
    };
    {
        ReportPdfDocument document(name, "InformeMovimiento", 210, 297);
        std::uintmax_t before = newFileSize();
        for (const LaidOutPage& page : report.pages) {
            document.addPage(page);
            const std::uintmax_t after = newFileSize();
            EXPECT_GT(after, before);
            before = after;
        }
        EXPECT_EQ(readBytes(name), "el anterior");
    }
    EXPECT_EQ(readBytes(name), "el anterior");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    ReportPdfDocument document(name, "InformeMovimiento", 210, 297);
    for (const LaidOutPage& page : report.pages)
        document.addPage(page);
    document.finish();
    std::vector<std::vector<Word>> pages = pdfWords(name);
    ASSERT_EQ(pages.size(), report.pages.size());
    bool found = false;
    for (const Word& word : pages.back())
        found = found || word.text == "399)";
    EXPECT_TRUE(found);
    const std::string text = commandOutput("pdftotext -f 1 -l 1 " + name + " -");
    EXPECT_NE(text.find("Trigo \\ (lote 0)"), std::string::npos) << text;
}

// The title reads the same in any viewer, also where Windows-1252 and PDF's default encoding differ.
TEST(ReportPdf, TitleKeepsEveryCharacter) {
    const LaidOutReport report =
        laidOutMovements(1, [](int) { return MovementRow{"03/04/2024", "G", "Gasóleo", "1", "", "1,5"}; });
    for (const std::string title : {"InformeMovimiento", "Gastos en € — “año” Ñandú"}) {
        TempFolder folder;
        const std::string name = folder.file("informe.pdf");
        ReportPdfDocument document(name, title, 210, 297);
        document.addPage(report.pages.front());
        document.finish();
        EXPECT_EQ(pdfStructureProblems(name), "");
        const std::string info = commandOutput("pdfinfo -enc UTF-8 " + name);
        std::smatch shown;
        ASSERT_TRUE(std::regex_search(info, shown, std::regex("(^|\n)Title: +([^\n]*)\n"))) << info;
        EXPECT_EQ(shown[2], title);
    }
}
