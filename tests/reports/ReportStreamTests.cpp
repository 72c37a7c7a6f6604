#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <random>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "tests/reports/ReportTestSupport.h"

namespace {

// `rows` movements whose texts all differ, so that a page laid out from the wrong rows shows.
std::unique_ptr<TMemTable> numberedMovements(int rows) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (int row = 0; row < rows; ++row) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("TIPO").SetAsString("I");
        table->FieldByName("DESC").SetAsString(FileText::fromBytes("Trigo " + std::to_string(row)));
        table->FieldByName("PESO").SetAsString(FileText::fromBytes(std::to_string(row % 7) + ",5"));
        table->Post();
    }
    return table;
}

std::unique_ptr<ReportPages> movementsReport(const TMemTable& table) {
    return streamReport(std::make_shared<const ReportTemplate>(ReportTemplates::movements()), table,
                        spanishContext());
}

std::string pageDump(const std::shared_ptr<const ReportTemplate>& layoutTemplate, const LaidOutPage& page) {
    return dumpLayout(LaidOutReport{layoutTemplate, {page}, 0});
}

// Bytes of the heap in use. The sanitizers keep a heap of their own that this does not see.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Hands out the pages of another stream and notes the most heap in use whenever a page is asked for.
class HeapProbe : public ReportPages {
public:
    explicit HeapProbe(ReportPages& pages) : pages_(pages), baseline_(heapInUse()) {}

    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override {
        return pages_.layoutTemplate();
    }
    int pageCount() override { return pages_.pageCount(); }
    int detailRows() override { return pages_.detailRows(); }
    const LaidOutPage& page(int index) override {
        most_ = std::max(most_, heapInUse());
        const LaidOutPage& page = pages_.page(index);
        most_ = std::max(most_, heapInUse());
        return page;
    }
    std::size_t growth() const { return most_ > baseline_ ? most_ - baseline_ : 0; }

private:
    ReportPages& pages_;
    std::size_t baseline_;
    std::size_t most_ = 0;
};

void readEveryPage(ReportPages& pages) {
    for (int page = 0; page < pages.pageCount(); ++page)
        pages.page(page);
}

} // namespace

// Any page asked for in any order, from the table or from a saved report, is the page the whole report
// has at that place; the page counts and row counts agree. The sizes put the summary on a page of its
// own, with the last rows, and alone on the first page.
TEST(ReportStream, HandsOutEveryPageInAnyOrderAsTheWholeReportHasIt) {
    TempFolder folder;
    for (const int rows : {0, 1, 38, 41, 80, 81, 300}) {
        SCOPED_TRACE(rows);
        const auto table = numberedMovements(rows);
        const LaidOutReport whole = collectPages(*movementsReport(*table));
        const std::string saved = folder.file("informe" + std::to_string(rows) + ".zinf");
        saveReportFile(*movementsReport(*table), saved);
        EXPECT_EQ(readBytes(saved), reportFileText(whole));

        std::vector<int> order(whole.pages.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::vector<int> backwards(order.rbegin(), order.rend());
        std::vector<int> shuffled = order;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(rows));
        for (const auto& visit : {order, backwards, shuffled}) {
            std::unique_ptr<ReportPages> sources[] = {movementsReport(*table), openReportFile(saved)};
            for (const auto& pages : sources) {
                ASSERT_EQ(pages->pageCount(), static_cast<int>(whole.pages.size()));
                EXPECT_EQ(pages->detailRows(), rows);
                for (const int page : visit)
                    EXPECT_EQ(pageDump(pages->layoutTemplate(), pages->page(page)),
                              pageDump(whole.layoutTemplate, whole.pages[static_cast<std::size_t>(page)]))
                        << "page " << page;
            }
        }
        EXPECT_THROW(movementsReport(*table)->page(static_cast<int>(whole.pages.size())), ZalvoError);
    }
}

// A sum too large to print is refused when the pages are counted, before any page is handed out.
TEST(ReportStream, ASumTooLargeIsRefusedWhenThePagesAreCounted) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (int row = 0; row < 2; ++row) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("PESO").SetAsString("1E308");
        table->Post();
    }
    EXPECT_THROW(movementsReport(*table)->pageCount(), ZalvoError);
}

// A report of hundreds of pages is laid out, saved and read back holding a page or two at a time: the heap
// in use while the pages go by stays under what three pages hold, where the whole report holds them all.
TEST(ReportStream, AReportOfManyPagesHoldsAFewPagesAtATime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's heap is not counted";
#else
    const auto table = numberedMovements(20000);
    TempFolder folder;
    const std::string saved = folder.file("largo.zinf");

    std::size_t allPages = 0;
    int pageCount = 0;
    {
        auto pages = movementsReport(*table);
        pageCount = pages->pageCount();
        HeapProbe probe(*pages);
        const LaidOutReport whole = collectPages(probe);
        allPages = probe.growth();
        ASSERT_EQ(whole.pages.size(), static_cast<std::size_t>(pageCount));
    }
    ASSERT_GT(pageCount, 400);
    const std::size_t onePage = allPages / static_cast<std::size_t>(pageCount);
    ASSERT_GT(onePage, 1000u) << "the probe does not see pages being held";

    struct Case {
        const char* what;
        std::function<void()> run;
    } const cases[] = {
        {"laid out",
         [&] {
             auto pages = movementsReport(*table);
             HeapProbe probe(*pages);
             readEveryPage(probe);
             EXPECT_LT(probe.growth(), 3 * onePage);
         }},
        {"saved",
         [&] {
             auto pages = movementsReport(*table);
             HeapProbe probe(*pages);
             saveReportFile(probe, saved);
             EXPECT_LT(probe.growth(), 3 * onePage);
         }},
        {"read back",
         [&] {
             auto pages = openReportFile(saved);
             HeapProbe probe(*pages);
             readEveryPage(probe);
             EXPECT_LT(probe.growth(), 3 * onePage);
             EXPECT_EQ(probe.pageCount(), pageCount);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
#endif
}
