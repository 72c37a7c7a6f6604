#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportFileLimits.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "tests/reports/ReportTestSupport.h"

namespace {

// A movements report over a few rows whose texts need every kind of care in the file: accents, a tab,
// a line end, a backslash, an exponent-form sum.
LaidOutReport sampleReport(int rows) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    const char* descriptions[] = {"Trigo", "Cebada\xE1 \\ fina", "Avena\tnegra", "Paja\r\nvieja"};
    for (int row = 0; row < rows; ++row) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("TIPO").SetAsString("I");
        table->FieldByName("DESC").SetAsString(FileText::fromBytes(descriptions[row % 4]));
        table->FieldByName("PESO").SetAsString(FileText::fromBytes(row == 0 ? "124456790246911000" : "2,5"));
        table->Post();
    }
    return layoutReport(std::make_shared<const ReportTemplate>(ReportTemplates::movements()), *table,
                        spanishContext());
}

// Everything the preview draws: the template's page, bands, elements and fonts, and every placed text.
std::string everythingShown(const LaidOutReport& report) {
    std::string out = dumpLayout(report);
    const ReportTemplate& layout = *report.layoutTemplate;
    out += layout.reportTitle + "|" + std::to_string(layout.page.width) + "|" +
           std::to_string(layout.page.height) + "|" + std::to_string(report.detailRows) + "\n";
    for (const ReportBand& band : layout.bands) {
        out += band.name + " " + std::to_string(static_cast<int>(band.kind)) + " " +
               std::to_string(band.height) + " " + std::to_string(band.frame.top) +
               std::to_string(band.frame.bottom) + std::to_string(band.frame.left) +
               std::to_string(band.frame.right) + " " + band.linkBand + "\n";
        for (const ReportElement& element : band.elements)
            out += "  " + element.name + " " + element.text + " " + std::to_string(element.x) + " " +
                   std::to_string(element.top) + " " + std::to_string(element.width) + " " +
                   std::to_string(element.height) + " " +
                   std::to_string(static_cast<int>(element.alignment)) + " " + element.font.family + " " +
                   std::to_string(element.font.pointSize) + std::to_string(element.font.bold) +
                   std::to_string(element.font.italic) + std::to_string(element.autoSize) + "\n";
    }
    for (const LaidOutPage& page : report.pages)
        for (const PlacedBand& band : page.bands)
            for (const PlacedElement& element : band.elements)
                out += std::to_string(element.width) + " ";
    return out;
}

void expectNotAReport(std::string_view text, const std::string& what) {
    try {
        reportFromFileText(text, "informe.zinf");
        ADD_FAILURE() << what << " was read as a report";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "El archivo informe.zinf no es un informe de Zalvo o está dañado.")
            << what;
    }
}

} // namespace

// Saved, then the data changes and the report is laid out again: the file still gives the pages saved.
TEST(ReportFile, LoadsThePagesSavedWhateverTheDataHoldsLater) {
    TempFolder folder;
    const LaidOutReport saved = sampleReport(90);
    ASSERT_EQ(saved.pages.size(), 3u);
    saveReportFile(saved, folder.file("informe.zinf"));

    const LaidOutReport later = sampleReport(7);
    ASSERT_NE(dumpLayout(later), dumpLayout(saved));

    const LaidOutReport loaded = loadReportFile(folder.file("informe.zinf"));
    EXPECT_EQ(everythingShown(loaded), everythingShown(saved));
    // The loaded pages point into the loaded template, nowhere else.
    for (const LaidOutPage& page : loaded.pages)
        for (const PlacedBand& band : page.bands) {
            EXPECT_GE(band.source, loaded.layoutTemplate->bands.data());
            EXPECT_LT(band.source, loaded.layoutTemplate->bands.data() + loaded.layoutTemplate->bands.size());
        }
    // Writing it again gives the same bytes.
    EXPECT_EQ(reportFileText(loaded), readBytes(folder.file("informe.zinf")));
}

// Every shortened file, and bytes changed, added or dropped at random, either read as a whole report or
// are refused with the program's message; nothing else happens.
TEST(ReportFile, DamagedFilesAreRefusedWithTheMessage) {
    // Every length of a short report's file (each is read up to where it breaks off: the cost grows
    // with the square of the size), then random damage to a report of several pages.
    const std::string shortText = reportFileText(sampleReport(5));
    for (std::size_t size = 0; size < shortText.size(); ++size)
        expectNotAReport(std::string_view(shortText).substr(0, size),
                         "the first " + std::to_string(size) + " bytes");

    const std::string text = reportFileText(sampleReport(45));

    std::mt19937 random(12);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = static_cast<char>(random());
                break;
            case 1:
                damaged.insert(at, 1, "\t\n\\0123456789-.e"[random() % 16]);
                break;
            default:
                damaged.erase(at, 1 + random() % 8);
            }
        }
        try {
            const LaidOutReport report = reportFromFileText(damaged, "informe.zinf");
            // What reads must be whole: every placed item has its source.
            ASSERT_FALSE(report.pages.empty());
            dumpLayout(report);
        } catch (const ZalvoError& error) {
            EXPECT_STREQ(error.what(), "El archivo informe.zinf no es un informe de Zalvo o está dañado.");
            ++refused;
        }
    }
    EXPECT_GT(refused, 2000);
}

TEST(ReportFile, ForeignFilesAreRefusedWithTheMessage) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an empty file", ""},
        {"a PDF", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"},
        {"a data file", readBytes((reportFixtures() / "datos" / "Movimientos.DATA").string())},
        {"a later version", "ZALVO INFORME\t2\n"},
        {"zero bytes", std::string(4096, '\0')},
        {"a forged page count", "ZALVO INFORME\t1\ninforme\tQuickRep1\tT\tTablaMovTemp\t1\n"
                                "pagina\t210\t297\t10\t10\t10\t10\nfuente\tArial\t10\t0\t0\nbandas\t0\n"
                                "paginas\t18446744073709551615\t0\nfin\n"},
        {"a band beyond the template",
         "ZALVO INFORME\t1\ninforme\tQuickRep1\tT\tTablaMovTemp\t1\n"
         "pagina\t210\t297\t10\t10\t10\t10\nfuente\tArial\t10\t0\t0\nbandas\t0\n"
         "paginas\t1\t0\nhoja\t1\nbanda\t0\t10\t10\t190\nfin\n"},
        {"an endless number", "ZALVO INFORME\t1\ninforme\tQuickRep1\tT\tTablaMovTemp\t1\n"
                              "pagina\tinf\t297\t10\t10\t10\t10\nfuente\tArial\t10\t0\t0\nbandas\t0\n"
                              "paginas\t1\t0\nhoja\t0\nfin\n"},
    };
    for (const auto& c : cases)
        expectNotAReport(c.bytes, c.what);

    // The smallest whole file, for contrast: one page without bands reads.
    const LaidOutReport empty =
        reportFromFileText("ZALVO INFORME\t1\ninforme\tQuickRep1\tT\tTablaMovTemp\t1\n"
                           "pagina\t210\t297\t10\t10\t10\t10\nfuente\tArial\t10\t0\t0\n"
                           "bandas\t0\npaginas\t1\t0\nhoja\t0\nfin\n",
                           "informe.zinf");
    EXPECT_EQ(empty.pages.size(), 1u);
}

// The file is an output: a link at its name is replaced, never followed; a folder, a FIFO or a data
// file of the working folder is refused and left as it was; a file that is not regular is not read.
TEST(ReportFile, SavesAsAnOutputAndReadsOnlyRegularFiles) {
    TempFolder folder;
    const LaidOutReport report = sampleReport(3);
    const std::string victim = folder.file("victima.txt");
    writeBytes(victim, "intacto");
    std::filesystem::create_symlink(victim, folder.file("enlace.zinf"));
    saveReportFile(report, folder.file("enlace.zinf"));
    EXPECT_EQ(readBytes(victim), "intacto");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("enlace.zinf")));
    EXPECT_EQ(loadReportFile(folder.file("enlace.zinf")).pages.size(), 1u);

    std::filesystem::create_directory(folder.file("carpeta"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    for (const char* name : {"carpeta", "fifo"}) {
        EXPECT_THROW(saveReportFile(report, folder.file(name)), EFileError) << name;
        EXPECT_THROW(loadReportFile(folder.file(name)), EFileError) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("carpeta")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo")));

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    writeBytes("Movimientos.DATA", "datos");
    EXPECT_THROW(saveReportFile(report, folder.file("Movimientos.DATA")), EFileError);
    EXPECT_EQ(readBytes("Movimientos.DATA"), "datos");
    std::filesystem::current_path(previous);

    // Nothing of ours is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".zalvo-tmp-"), std::string::npos) << entry.path();
}

namespace {

// Every report template over `rows` rows whose every printed text is as long as its field allows:
// 40-character descriptions of characters that take three bytes in UTF-8, the widest dates and the
// longest number texts, many pages.
std::vector<LaidOutReport> widestReports(int rows) {
    const std::string euros(40, '\x80'); // "€" in Windows-1252
    const char* const numbers[] = {"-1,23456789012345E+300", "-2,2250738585072E-308", "-123456789012345"};
    std::vector<LaidOutReport> reports;
    auto movements = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    auto products =
        makeOpenTable("TablaMovTemp", RecordLayouts::productReport(), RegionalSettings::spanish());
    for (int row = 0; row < rows; ++row) {
        const FileText number = FileText::fromBytes(numbers[row % 3]);
        movements->Append();
        movements->FieldByName("FECHA").SetAsString("31/12/9999");
        movements->FieldByName("TIPO").SetAsString("I");
        movements->FieldByName("DESC").SetAsString(FileText::fromBytes(euros));
        for (const char* field : {"PESO", "VENDIDO", "PRECIOUNI", "PRECIOTOT"})
            movements->FieldByName(field).SetAsString(number);
        movements->Post();
        products->Append();
        products->FieldByName("PRODUCTO").SetAsString(FileText::fromBytes(euros));
        products->FieldByName("UNIKG").SetAsString(number);
        products->FieldByName("TIPOUNIDAD").SetAsString(FileText::fromBytes(std::string(20, '\x80')));
        products->Post();
    }
    for (auto make : {ReportTemplates::movements, ReportTemplates::income, ReportTemplates::expenses})
        reports.push_back(
            layoutReport(std::make_shared<const ReportTemplate>(make()), *movements, spanishContext()));
    reports.push_back(layoutReport(std::make_shared<const ReportTemplate>(ReportTemplates::products()),
                                   *products, spanishContext()));
    return reports;
}

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

// Whatever the rows, every report the program writes reads back, the long ones too.
TEST(ReportFile, EveryReportOfTheProgramLoads) {
    for (const LaidOutReport& report : widestReports(1500)) {
        ASSERT_GT(report.pages.size(), 20u);
        const std::string text = reportFileText(report);
        EXPECT_EQ(dumpLayout(reportFromFileText(text, "informe.zinf")), dumpLayout(report))
            << report.layoutTemplate->bands[0].elements[0].text;
    }
}

// What no report of the program holds is refused on reading, before a preview spends minutes painting
// it: a text longer than any field or sum prints, more bands or elements than a page or band holds, a
// font size outside the templates' range.
TEST(ReportFile, WhatNoReportOfTheProgramHoldsIsRefused) {
    const LaidOutReport sample = sampleReport(5);
    const auto withText = [&](std::string text) {
        LaidOutReport changed = sample;
        changed.pages[0].bands[2].elements[2].text = std::move(text);
        return reportFileText(changed);
    };
    const auto withDetailBands = [&](std::size_t bands) {
        LaidOutReport changed = sample;
        std::vector<PlacedBand>& placed = changed.pages[0].bands;
        placed.resize(bands, placed[2]);
        return reportFileText(changed);
    };
    const std::size_t longest = reportFileLimits().longestText;
    const std::size_t pageBands = reportFileLimits().bandsPerPage;
    const std::string text = reportFileText(sample);
    const std::string euro = "\xE2\x82\xAC";
    std::string euros;
    for (std::size_t i = 0; i < longest; ++i)
        euros += euro;
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"the longest text, in three-byte characters", withText(euros), true},
        {"a text one character longer", withText(euros + "x"), false},
        {"a text of 5 MB", withText(std::string(5 << 20, 'x')), false},
        {"a caption of the template too long",
         replacedOnce(text, "\tInforme Movimientos\t", "\t" + std::string(longest + 1, 'x') + "\t"), false},
        {"a page full of the lowest band", withDetailBands(pageBands), true},
        {"a page of one band more", withDetailBands(pageBands + 1), false},
        {"a page of 64000 bands", withDetailBands(64000), false},
        {"the smallest font of the templates", replacedOnce(text, "\tArial\t9\t0\t0\t", "\tArial\t8\t0\t0\t"),
         true},
        {"a font below it", replacedOnce(text, "\tArial\t9\t0\t0\t", "\tArial\t7.5\t0\t0\t"), false},
        {"a font above the largest", replacedOnce(text, "\tArial\t18\t1\t0\t", "\tArial\t18.5\t1\t0\t"),
         false},
        {"a report font of 1000 points", replacedOnce(text, "fuente\tArial\t10\t", "fuente\tArial\t1000\t"),
         false},
    };
    for (const auto& c : cases) {
        if (c.loads)
            EXPECT_NO_THROW(reportFromFileText(c.bytes, "informe.zinf")) << c.what;
        else
            expectNotAReport(c.bytes, c.what);
    }
}
