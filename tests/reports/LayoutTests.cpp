/*
 * Lays out report templates over small in-memory tables and checks the resulting pages: which
 * bands land on which page, where elements sit, what text they print and which input is refused.
 * The helpers build a table from a fixture file or from a list of quantities, pass it with a
 * template to the layout, and then look up placed bands and elements by name. Whole layouts are
 * compared with golden dumps, while the other tests check single positions in millimetres measured
 * from the page's edges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TableTextFile.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "tests/reports/ReportTestSupport.h"

namespace {

// The table name matters: sum expressions name their table, and one naming another table is
// refused, so the products fixture is loaded under this name too.
std::unique_ptr<TMemTable> loadFixture(const std::string& name) {
    auto table = std::make_unique<TMemTable>("TablaMovTemp");
    LoadTextFile(*table, (reportFixtures() / "layout" / name).string());
    return table;
}

// Makes one posted row per quantity, written with a decimal comma. The other fields filled are the
// same in each row, so tests differ only in PESO; an empty list gives an open table with no rows.
std::unique_ptr<TMemTable> movementsWithQuantities(const std::vector<std::string>& quantities) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (const std::string& quantity : quantities) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("TIPO").SetAsString("I");
        table->FieldByName("DESC").SetAsString("Trigo");
        table->FieldByName("PESO").SetAsString(FileText::fromBytes(quantity));
        table->Post();
    }
    return table;
}

// Takes the template by value so a test can alter its own copy first. Placed bands and elements
// point back into the template through `source`, hence the shared pointer rather than a local
// object.
LaidOutReport layOut(ReportTemplate report, const TMemTable& table,
                     const LayoutContext& context = spanishContext()) {
    return layoutReport(std::make_shared<const ReportTemplate>(std::move(report)), table, context);
}

std::vector<std::string> bandNames(const LaidOutPage& page) {
    std::vector<std::string> names;
    for (const PlacedBand& band : page.bands)
        names.push_back(band.source->name);
    return names;
}

// Returns the first match in band order, as a reference into the page, so the report must outlive
// its use. A missing name throws, which fails the test with the name in the message.
const PlacedElement& elementNamed(const LaidOutPage& page, const std::string& name) {
    for (const PlacedBand& band : page.bands)
        for (const PlacedElement& element : band.elements)
            if (element.source->name == name)
                return element;
    throw std::runtime_error("no element " + name);
}

} // namespace

TEST(ReportLayout, TemplatesOnSmallTablesMatchTheirGoldenDumps) {
    struct Case {
        ReportTemplate (*make)();
        const char* fixture;
        const char* golden;
    } const cases[] = {
        {ReportTemplates::movements, "Movimientos3.DATA", "layout-movimientos.txt"},
        {ReportTemplates::income, "Movimientos3.DATA", "layout-ingresos.txt"},
        {ReportTemplates::expenses, "Movimientos3.DATA", "layout-gastos.txt"},
        {ReportTemplates::products, "Productos2.DATA", "layout-productos.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The fixture table is a temporary that lives until the end of this statement, so it still
        // exists while the layout and the dump run.
        expectMatchesGolden(dumpLayout(layOut(c.make(), *loadFixture(c.fixture))), c.golden);
    }
}

TEST(ReportLayout, EmptyTablePrintsTitleOneBlankDetailAndSummaryWithoutColumnHeader) {
    for (auto make : {ReportTemplates::movements, ReportTemplates::income, ReportTemplates::expenses,
                      ReportTemplates::products}) {
        const auto table = movementsWithQuantities({});
        const LaidOutReport report = layOut(make(), *table);
        ASSERT_EQ(report.pages.size(), 1u);
        EXPECT_THAT(bandNames(report.pages[0]),
                    ::testing::ElementsAre("QRBand1", "DetailBand1", "SummaryBand1"));
        for (const PlacedElement& element : report.pages[0].bands[1].elements)
            EXPECT_EQ(element.text, "");
        const auto& summary = report.pages[0].bands[2];
        // A template's summary may hold no elements; where it has some, the first is a sum, which
        // prints 0 over no rows instead of staying blank like the detail.
        if (!summary.elements.empty()) {
            EXPECT_EQ(summary.elements[0].text, "0");
        }
        // Top margin 10, title 10.6 and one blank detail of 6.35 put the summary at 26.95 mm; a
        // column header would push it further down.
        EXPECT_DOUBLE_EQ(summary.y, 10 + 10.6 + 6.35);
    }
    const auto table = movementsWithQuantities({});
    expectMatchesGolden(dumpLayout(layOut(ReportTemplates::movements(), *table)), "layout-vacio.txt");
}

// A4 with 10 mm margins leaves 277 mm: the first page holds 40 detail bands under the title and the
// column header, every further page 41 under the header. The summary needs its own 10.6 mm plus a
// detail band's 6.35 mm.
TEST(ReportLayout, PageBreaksRepeatTheColumnHeaderAndKeepTheSummaryWithRoomForADetail) {
    // With 37 rows the summary still fits on the first page. The 38th takes that room, so the
    // summary moves to a second page that has a column header but no details, although two more
    // details would have fitted on the first.
    struct Case {
        int rows;
        std::vector<int> detailsPerPage;
        std::size_t summaryPage;
    } const cases[] = {
        {37, {37}, 0},     {38, {38, 0}, 1},     {40, {40, 0}, 1},     {41, {40, 1}, 1},
        {79, {40, 39}, 1}, {80, {40, 40, 0}, 2}, {81, {40, 41, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto table =
            movementsWithQuantities(std::vector<std::string>(static_cast<std::size_t>(c.rows), "1"));
        const LaidOutReport report = layOut(ReportTemplates::movements(), *table);
        // Must stop the test on a mismatch, because the loop below indexes `detailsPerPage` by
        // page.
        ASSERT_EQ(report.pages.size(), c.detailsPerPage.size());
        for (std::size_t page = 0; page < report.pages.size(); ++page) {
            const auto names = bandNames(report.pages[page]);
            EXPECT_EQ(std::count(names.begin(), names.end(), "DetailBand1"), c.detailsPerPage[page]);
            EXPECT_EQ(std::count(names.begin(), names.end(), "QRBand1"), page == 0 ? 1 : 0);
            // The header comes right after the title on the first page and first on the others.
            EXPECT_EQ(names[page == 0 ? 1 : 0], "ColumnHeaderBand1");
            EXPECT_EQ(std::count(names.begin(), names.end(), "ColumnHeaderBand1"), 1);
            // 287 is the 297 mm page height less the 10 mm bottom margin; the tiny allowance
            // absorbs rounding from adding up band heights.
            for (const PlacedBand& band : report.pages[page].bands)
                EXPECT_LE(band.y + band.source->height, 287.0 + 1e-9);
            EXPECT_EQ(names.back() == "SummaryBand1", page == c.summaryPage);
        }
        // Each quantity is 1, so the sum equals the row count only if no row is lost or added
        // twice across a page break.
        EXPECT_EQ(elementNamed(report.pages[c.summaryPage], "QRExpr3").text, std::to_string(c.rows));
    }
}

// Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0,3. With nine digits before the
// separator, six remain after it, and 999999999999999 + 1 needs sixteen digits, so it turns into
// 1E15.
TEST(ReportLayout, SumsPrintFifteenSignificantDigitsWithTheRegionalSeparator) {
    struct Case {
        std::vector<std::string> quantities;
        char decimalSeparator;
        const char* printed;
    } const cases[] = {
        {{"0,1", "0,2"}, ',', "0,3"}, {{"123456789,123456789", "0,000000001"}, ',', "123456789,123457"},
        {{"0,1", "0,2"}, '.', "0.3"}, {{"999999999999999", "1"}, ',', "1E15"},
        {{"-2,5", "2,5"}, ',', "0"},
    };
    for (const Case& c : cases) {
        const auto table = movementsWithQuantities(c.quantities);
        LayoutContext context = spanishContext();
        // Only the printed separator changes; the table is still filled with decimal commas.
        context.settings.decimalSeparator = c.decimalSeparator;
        const LaidOutReport report = layOut(ReportTemplates::movements(), *table, context);
        EXPECT_EQ(elementNamed(report.pages.back(), "QRExpr3").text, c.printed);
    }
}

TEST(ReportLayout, SelfSizingElementsKeepTheirAlignedEdge) {
    const auto table = movementsWithQuantities({"1234,5"});
    const LaidOutReport report = layOut(ReportTemplates::movements(), *table);
    const LaidOutPage& page = report.pages[0];
    // 9 pt characters are 1.8 mm wide under the fixed measurer.
    const PlacedElement& quantity = elementNamed(page, "QRDBText4"); // right, x 122.8, width 9.0
    EXPECT_EQ(quantity.text, "1234,5");
    // The right edge stays at 141.8 mm. Six characters need 10.8 mm, more than the 9.0 mm box, so
    // the element starts at 131.0 instead of 132.8.
    EXPECT_NEAR(quantity.x + quantity.width, 10 + 122.8 + 9.0, 1e-9);
    EXPECT_NEAR(quantity.width, 6 * 1.8, 1e-9);
    const PlacedElement& type = elementNamed(page, "QRDBText3"); // centre, x 22.0, width 7.4
    // The centre stays at 35.7 mm, whatever width the text takes.
    EXPECT_NEAR(type.x + type.width / 2, 10 + 22.0 + 3.7, 1e-9);
    const PlacedElement& date = elementNamed(page, "QRDBText1"); // left, x 2.1
    EXPECT_NEAR(date.x, 12.1, 1e-9);
    EXPECT_EQ(date.text, "01/02/2024");
    // The sum does not size itself: it keeps its box.
    const PlacedElement& sum = elementNamed(page, "QRExpr3");
    EXPECT_NEAR(sum.x, 10 + 115.4, 1e-9);
    EXPECT_NEAR(sum.width, 16.1, 1e-9);
    EXPECT_EQ(elementNamed(page, "QRSysData1").text, "17/05/2024");
}

TEST(ReportLayout, AFixedBoxGrowsForAFigureThatWouldNotFitKeepingItsAlignedEdge) {
    const auto table = movementsWithQuantities({"123456789,123456789"});
    const LaidOutReport report = layOut(ReportTemplates::movements(), *table);
    const PlacedElement& sum = elementNamed(report.pages.back(), "QRExpr3"); // right, x 115.4, width 16.1
    // The width expected below counts these 16 characters, so another text would make it
    // meaningless.
    ASSERT_EQ(sum.text, "123456789,123457");
    // 10 pt bold characters are 2.2 mm wide under the fixed measurer: 16 of them need 35.2 mm.
    EXPECT_NEAR(sum.width, 16 * 2.2, 1e-9);
    // The right edge stays at 141.5 mm, so the box grows leftwards, from a start of 125.4 to
    // 106.3.
    EXPECT_NEAR(sum.x + sum.width, 10 + 115.4 + 16.1, 1e-9);
}

TEST(ReportLayout, ASumPastTheLargestNumberIsRefusedNamingTheReport) {
    // Each value fits in a double, but their sum, 3.4E308, passes the limit of about 1.8E308 and
    // becomes infinity.
    const auto table = movementsWithQuantities({"1,7E308", "1,7E308"});
    try {
        layOut(ReportTemplates::movements(), *table);
        // Reached only when the layout does not throw. The try block is there to compare the
        // message, which has to name the report.
        ADD_FAILURE() << "laid out a sum that is not a number";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(),
                     "Una suma del informe \"Informe Movimientos\" es demasiado grande para imprimirla.");
    }
    // The largest number itself is still a sum like any other.
    const auto largest = movementsWithQuantities({"1,7E308", "-1,7E308", "1,79769313486232E308"});
    EXPECT_EQ(elementNamed(layOut(ReportTemplates::movements(), *largest).pages.back(), "QRExpr3").text,
              "1,79769313486232E308");
}

TEST(ReportLayout, UnknownExpressionsAreRefused) {
    const auto table = movementsWithQuantities({"1"});
    // An unsupported function, a table other than the one laid out, and a missing closing
    // parenthesis.
    for (const char* expression :
         {"AVG(TablaMovTemp.PESO)", "SUM(OtraTabla.PESO)", "SUM(TablaMovTemp.PESO"}) {
        // A fresh template each time, so each expression is tried alone. The indices below rely on
        // the template's band order.
        ReportTemplate report = ReportTemplates::movements();
        report.bands[3].elements[0].text = expression;
        EXPECT_THROW(layOut(report, *table), ZalvoError) << expression;
    }
}
