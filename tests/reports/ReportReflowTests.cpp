#include <gtest/gtest.h>

#include "data/RecordLayouts.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportReflow.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "tests/reports/ReportTestSupport.h"

namespace {

std::unique_ptr<TMemTable> movementsOf(int rows) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (int row = 0; row < rows; ++row) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("TIPO").SetAsString("G");
        table->FieldByName("DESC").SetAsString(FileText::fromBytes("Gasto " + std::to_string(row)));
        table->FieldByName("PRECIOTOT").SetAsString(FileText::fromBytes(std::to_string(row) + ",25"));
        table->Post();
    }
    return table;
}

std::shared_ptr<const ReportTemplate> movementsOn(const PageSetup& page) {
    ReportTemplate design = ReportTemplates::movements();
    design.page = page;
    return std::make_shared<const ReportTemplate>(design);
}

} // namespace

// A report broken again for another page gives the pages the layout gives on that page, whatever page
// the report was first laid out on, for reports of no rows, of rows that end just where the summary no
// longer fits, and of many pages; pages asked for out of order too.
TEST(ReportReflow, GivesThePagesTheLayoutGivesOnThatPage) {
    const PageSetup a4;
    const PageSetup landscape = fitToPaper(a4, 297, 210).page;
    const PageSetup a5 = fitToPaper(a4, 148, 210).page;
    PageSetup tall = a4;
    tall.height = 420;
    for (const int rows : {0, 1, 37, 38, 40, 41, 150}) {
        const auto table = movementsOf(rows);
        for (const PageSetup& from : {a4, landscape}) {
            auto source = streamReport(movementsOn(from), *table, spanishContext());
            for (const PageSetup& to : {a4, landscape, a5, tall}) {
                const std::string what = std::to_string(rows) + " rows, " + std::to_string(from.width) +
                                         " to " + std::to_string(to.width) + "x" + std::to_string(to.height);
                const LaidOutReport expected = layoutReport(movementsOn(to), *table, spanishContext());
                auto reflowed = reflowReport(*source, to);
                EXPECT_EQ(reflowed->layoutTemplate()->page.height, to.height) << what;
                EXPECT_EQ(dumpLayout(collectPages(*reflowed)), dumpLayout(expected)) << what;
                EXPECT_EQ(reflowed->detailRows(), rows) << what;
                // Backwards: each page laid out again from the start.
                for (int page = reflowed->pageCount() - 1; page >= 0; --page)
                    EXPECT_EQ(
                        dumpLayout(LaidOutReport{reflowed->layoutTemplate(), {reflowed->page(page)}, 0}),
                        dumpLayout(LaidOutReport{expected.layoutTemplate, {expected.pages[page]}, 0}))
                        << what << ", page " << page + 1;
            }
        }
    }
}

// A saved report (no table behind it) is broken again the same way.
TEST(ReportReflow, ASavedReportIsBrokenAgainForThePaper) {
    TempFolder folder;
    const auto table = movementsOf(90);
    const PageSetup landscape = fitToPaper(PageSetup{}, 297, 210).page;
    saveReportFile(layoutReport(movementsOn(PageSetup{}), *table, spanishContext()), folder.file("r.zinf"));
    auto saved = openReportFile(folder.file("r.zinf"));
    auto reflowed = reflowReport(*saved, landscape);
    EXPECT_EQ(dumpLayout(collectPages(*reflowed)),
              dumpLayout(layoutReport(movementsOn(landscape), *table, spanishContext())));
}

// The paper: a wider one keeps the report's size and the bands' width; a narrower one takes the report
// scaled to its width, with the page as long as the paper's shape allows.
TEST(ReportReflow, FitsThePaper) {
    struct Case {
        double paperWidth, paperHeight;
        double scale, width, height;
    } const cases[] = {
        {210, 297, 1, 210, 297},                         // the report's own page
        {297, 210, 1, 297, 210},                         // landscape: the same size, fewer rows a page
        {148, 210, 148.0 / 210, 210, 210 * 210 / 148.0}, // A5: scaled down
        {216, 279, 1, 216, 279},                         // Letter
    };
    const PageSetup designed;
    for (const Case& c : cases) {
        const PaperFit fit = fitToPaper(designed, c.paperWidth, c.paperHeight);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.paperWidth;
        EXPECT_DOUBLE_EQ(fit.page.width, c.width) << c.paperWidth;
        EXPECT_DOUBLE_EQ(fit.page.height, c.height) << c.paperWidth;
        EXPECT_DOUBLE_EQ(fit.page.contentWidth(), designed.contentWidth()) << c.paperWidth;
        EXPECT_DOUBLE_EQ(fit.page.marginLeft, designed.marginLeft) << c.paperWidth;
        EXPECT_DOUBLE_EQ(fit.page.marginTop, designed.marginTop) << c.paperWidth;
    }
}
