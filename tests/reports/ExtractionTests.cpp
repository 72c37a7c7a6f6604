/*
 * Checks which movements each report selects, what it writes to movtemp.DATA and how it fails, by
 * calling the report pipeline without dialogs. ReportRun holds the tables and a temporary folder;
 * a test puts data files there, calls run with the parameter texts and compares the rows present
 * at preview time. The pipeline converts a parameter only when a movement has to be compared with
 * it, so several tests depend on which movements exist and on their dates. Failures arrive as
 * ZalvoError with the message meant for the user.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "reports/core/ReportPipeline.h"
#include "reports/core/ReportTables.h"
#include "tests/reports/ReportTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Joins the fields of a row with "|", so a whole row compares as one string. Accented letters stay
// single bytes, as in "Ma\xEDz", and expected texts must be written that way.
std::vector<std::string> rowsOf(const TMemTable& table) {
    std::vector<std::string> rows;
    for (int row = 0; row < table.RecordCount(); ++row) {
        std::string line;
        for (int field = 0; field < table.FieldCount(); ++field)
            line.append(field ? "|" : "").append(table.textAt(row, field).bytes());
        rows.push_back(line);
    }
    return rows;
}

// The tables of one report dialog and of its report window, and a run of "Aceptar" in a fixture folder.
struct ReportRun {
    // Product reports have their own row of three fields: name, quantity and unit. The other kinds
    // copy movements unchanged and use the movement layout. The extract and the report table must
    // share one layout, since they carry the same rows.
    explicit ReportRun(ReportKind reportKind) : kind(reportKind) {
        const auto& rowLayout =
            kind == ReportKind::Products ? RecordLayouts::productReport() : RecordLayouts::movement();
        movements = makeOpenTable("TablaMovimientos", RecordLayouts::movement(), settings);
        products = makeOpenTable("TProd", RecordLayouts::product(), settings);
        extract = makeOpenTable("TablaMovTemp", rowLayout, settings);
        reportTable = makeOpenTable("TablaMovTemp", rowLayout, settings);
    }

    // Returns the rows the preview saw; records whether movtemp.DATA existed while it was shown.
    std::vector<std::string> run(const std::string& first, const std::string& second = {}) {
        // Cleared first, so that a run that throws leaves it false even after an earlier
        // successful one.
        previewed = false;
        std::vector<std::string> shown;
        // The callback takes the place of the preview window and runs before the pipeline returns.
        // Rows and file must be captured inside it, because the expenses report deletes the file
        // afterwards.
        runReportPipeline(kind, {first, second}, {*movements, *extract, products.get()}, *reportTable,
                          folder.path(), [&] {
                              previewed = true;
                              extractWhilePreviewed = std::filesystem::exists(extractFile());
                              shown = rowsOf(*reportTable);
                          });
        return shown;
    }

    std::string extractFile() const { return folder.file("movtemp.DATA"); }

    ReportKind kind;
    // Fixed Spanish settings make the expected texts, such as "3,5", independent of the machine's
    // locale.
    RegionalSettings settings = RegionalSettings::spanish();
    TempFolder folder;
    // Declared after the settings and the folder, so the tables are destroyed before them.
    std::unique_ptr<TMemTable> movements, products, extract, reportTable;
    bool previewed = false;
    bool extractWhilePreviewed = false;
};

// The fixture's movement file with `rows` (file lines) in front of its own movements.
std::string movementsWithFirstRows(const std::string& rows) {
    const std::string file = readBytes((reportFixtures() / "datos" / "Movimientos.DATA").string());
    // The definition at the head of the file ends with the line of field names, and records begin
    // on the next line. The inserted rows need their own line ends, or the last would run into the
    // fixture's first movement.
    const std::size_t namesLine = file.find(R"("FECHA","TIPO")");
    const std::size_t firstRow = file.find('\n', namesLine) + 1;
    return file.substr(0, firstRow) + rows + file.substr(firstRow);
}

} // namespace

TEST(ReportExtraction, MovementsOfAYearKeepFileOrderAndBothYearEnds) {
    ReportRun report(ReportKind::Movements);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    const auto rows = report.run("2024");
    // Stops here on a wrong count, because front and back need at least one row.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "01/01/2024|I|Trigo|3,5|0|0|0");
    EXPECT_EQ(rows.back(), "31/12/2024|G|Semillas|0|0|0|45,25");
    // The extract file stays and holds exactly the rows previewed, with its definition.
    ASSERT_TRUE(std::filesystem::exists(report.extractFile()));
    expectMatchesGolden(readBytes(report.extractFile()), "movtemp-movimientos-2024.DATA");
}

TEST(ReportExtraction, NumbersCopiedThroughTheirTextKeepFifteenDigits) {
    ReportRun report(ReportKind::Movements);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    report.run("2024");
    const TMemTable& table = *report.reportTable;
    bool found = false;
    // Field 2 is the description and field 3 the quantity. The comparison is exact, so a value
    // carrying digits beyond the fifteenth would fail.
    for (int row = 0; row < table.RecordCount(); ++row)
        if (table.textAt(row, 2).bytes() == "Ma\xEDz") {
            found = true;
            EXPECT_EQ(table.valueAt(row, 3).number, 0.123456789012346);
        }
    // Without this check the test would pass if the row were missing altogether.
    EXPECT_TRUE(found);
}

TEST(ReportExtraction, IncomeBetweenDatesIncludesBothEndsAndOnlyExactIntakeAndOtherIncomeCodes) {
    ReportRun report(ReportKind::Income);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    // "trigo" is a description, not a code: it is listed; codes "i" and "I " are not.
    EXPECT_THAT(report.run("1/1/2024", "31/12/2024"),
                ElementsAre("01/01/2024|I|Trigo|3,5|0|0|0", "15/02/2024|O|Subvenci\xF3n|0|0|0|300",
                            "01/03/2024|I|trigo|7|0|0|0", "10/06/2024|I|Ma\xEDz|0,123456789012346|0|0|0",
                            "31/12/2024|I|Trigo|2|0|0|0"));
    EXPECT_TRUE(std::filesystem::exists(report.extractFile()));
}

TEST(ReportExtraction, ExpensesSelectExactCodeAndDeleteTheExtractAfterThePreview) {
    ReportRun report(ReportKind::Expenses);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    // A file is already there, so the run has to replace it before deleting it.
    writeBytes(report.extractFile(), "left by an earlier report");
    EXPECT_THAT(report.run("14/02/2024", "31/12/2024"),
                ElementsAre("14/02/2024|G|Gasoil|0|0|0|120,5", "31/12/2024|G|Semillas|0|0|0|45,25"));
    // Together with the next check this fixes the order: the file exists during the preview and is
    // removed only afterwards.
    EXPECT_TRUE(report.extractWhilePreviewed);
    EXPECT_FALSE(std::filesystem::exists(report.extractFile()));
}

TEST(ReportExtraction, DateRangeEdges) {
    struct Case {
        const char* from;
        const char* to;
        std::size_t rows;
    } const cases[] = {
        {"15/02/2024", "15/02/2024", 1}, // one day: the "O" of that day, not the sale
        {"16/02/2024", "29/02/2024", 0},
        {"31/12/2024", "01/01/2024", 0}, // reversed range selects nothing
        {"02/01/2024", "30/12/2024", 3}, // the intakes on the ends fall outside
    };
    // The year has five income rows. From 02/01 to 30/12 the ones of 01/01 and 31/12 drop out,
    // which leaves 3.
    for (const Case& c : cases) {
        ReportRun report(ReportKind::Income);
        copyFixtureData(report.folder, {"Movimientos.DATA"});
        EXPECT_EQ(report.run(c.from, c.to).size(), c.rows) << c.from << " - " << c.to;
        // An empty selection is not a failure; the preview still appears.
        EXPECT_TRUE(report.previewed);
    }
}

TEST(ReportExtraction, ProductRowsSumIntakesOfTheYearByExactNameInCatalogueOrder) {
    ReportRun report(ReportKind::Products);
    copyFixtureData(report.folder, {"Movimientos.DATA", "Productos.DATA"});
    // Trigo adds 3,5 + 2 = 5,5. The intake of 7 under "trigo" is not counted because case matters,
    // and "Trigo " with a trailing space gets 0. Trigo stands twice in the catalogue, and each
    // entry gets its own row with the full sum.
    EXPECT_THAT(report.run("2024"),
                ElementsAre("Trigo|5,5|Kil\xF3gramos", "Ma\xEDz|0,123456789012346|Unidades",
                            "Avena|0|Kil\xF3gramos", "Trigo|5,5|Kil\xF3gramos", "Trigo |0|Kil\xF3gramos"));
    expectMatchesGolden(readBytes(report.extractFile()), "movtemp-productos-2024.DATA");
}

TEST(ReportExtraction, ProductsWithoutMovementsNeverConvertTheYear) {
    ReportRun report(ReportKind::Products);
    copyFixtureData(report.folder, {"Productos.DATA"});
    // The year is needed only to compare it with a movement's date. With no movements this text is
    // never looked at, and every product gets 0.
    const auto rows = report.run("no es un a\xF1o");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "Ma\xEDz|0|Unidades");
}

TEST(ReportExtraction, MissingDataFilesGiveEmptyExtracts) {
    // Expenses is left out because that report deletes its extract, so the last check could not
    // hold for it.
    for (ReportKind kind : {ReportKind::Movements, ReportKind::Income, ReportKind::Products}) {
        ReportRun report(kind);
        // With nothing to examine the parameter texts are never converted.
        EXPECT_THAT(report.run("xx", "yy"), IsEmpty());
        EXPECT_TRUE(report.previewed);
        EXPECT_TRUE(std::filesystem::exists(report.extractFile()));
    }
}

TEST(ReportExtraction, ASecondRunShowsOnlyItsOwnRows) {
    ReportRun report(ReportKind::Movements);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    EXPECT_EQ(report.run("2024").size(), 12u);
    EXPECT_THAT(report.run("2025"), ElementsAre("01/01/2025|I|Trigo|50|0|0|0"));
    // The dialog's extract table is emptied between runs; otherwise it would hold 12 + 1 = 13
    // rows.
    EXPECT_EQ(report.extract->RecordCount(), 1);
}

TEST(ReportExtraction, ParameterTextsThatDoNotConvertStopTheRunWithTheirMessage) {
    struct Case {
        ReportKind kind;
        const char* first;
        const char* second;
        const char* message;
    } const cases[] = {
        {ReportKind::Movements, "20x4", "", "'20x4' no es un valor entero válido"},
        {ReportKind::Products, "  ", "", "'  ' no es un valor entero válido"},
        {ReportKind::Income, "  /  /2024", "31/12/2024", "'  /  /2024' no es una fecha válida"},
        {ReportKind::Expenses, "01/01/2024", "31/02/2024", "'31/02/2024' no es una fecha válida"},
    };
    for (const Case& c : cases) {
        ReportRun report(c.kind);
        // Movements must be present for every case, since the texts are converted only when there
        // is something to compare.
        copyFixtureData(report.folder, {"Movimientos.DATA", "Productos.DATA"});
        // Marks the extract file, so the last check can tell that a failed run neither rewrote nor
        // deleted it.
        writeBytes(report.extractFile(), "earlier run");
        try {
            report.run(c.first, c.second);
            // Reached only when nothing was thrown; without it a run that wrongly succeeds could
            // go unnoticed here.
            ADD_FAILURE() << "no failure for " << c.first << " " << c.second;
        } catch (const ZalvoError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_FALSE(report.previewed);
        EXPECT_EQ(readBytes(report.extractFile()), "earlier run");
    }
}

TEST(ReportExtraction, AnUnconvertibleLastDateIsNeverReadWhenEveryMovementIsEarlier) {
    ReportRun report(ReportKind::Income);
    copyFixtureData(report.folder, {"Movimientos.DATA"});
    // Every fixture movement is dated before 2030, so the first date already rejects it and the
    // second text is never converted.
    EXPECT_THAT(report.run("01/01/2030", "no es fecha"), IsEmpty());
    EXPECT_TRUE(report.previewed);
}

TEST(ReportExtraction, AMovementWithoutDateFailsEveryReport) {
    for (ReportKind kind :
         {ReportKind::Movements, ReportKind::Income, ReportKind::Expenses, ReportKind::Products}) {
        ReportRun report(kind);
        copyFixtureData(report.folder, {"Productos.DATA"});
        // The undated movement comes first and is an expense, yet it also stops the income and
        // products reports, which list no expenses.
        writeBytes(report.folder.file("Movimientos.DATA"),
                   movementsWithFirstRows("\"\",\"G\",\"Sin fecha\",\"0\",\"0\",\"0\",\"5\",\n"));
        try {
            // "2024" is no valid date for the income and expenses reports, but the expected
            // message concerns the movement: its date is read before the parameter is converted.
            report.run("2024", "01/01/2024");
            ADD_FAILURE() << "no failure";
        } catch (const ZalvoError& error) {
            EXPECT_EQ(std::string(error.what()), "Conversión de variante inválida");
        }
    }
}

TEST(ReportExtraction, AnEmptyNumberInACopiedMovementStopsTheRunNamingTheField) {
    ReportRun report(ReportKind::Expenses);
    // The last amount is left empty, which is different from "0". The range covers just this day,
    // so the row is selected and the error arises while it is copied.
    writeBytes(report.folder.file("Movimientos.DATA"),
               movementsWithFirstRows("\"01/07/2024\",\"G\",\"Sin importe\",\"0\",\"0\",\"0\",,\n"));
    try {
        report.run("01/07/2024", "01/07/2024");
        ADD_FAILURE() << "no failure";
    } catch (const ZalvoError& error) {
        EXPECT_EQ(std::string(error.what()), "Valor inválido para el campo 'PRECIOTOT'");
    }
}

namespace {

TEST(ReportExtraction, AProductSumPastTheLargestNumberStopsTheRunNamingTheProductAndReport) {
    ReportRun report(ReportKind::Products);
    copyFixtureData(report.folder, {"Productos.DATA"});
    // Each quantity fits in a double, whose limit is about 1.8E308, but their sum of 3.4E308 does
    // not. The year 2030 keeps the fixture's own movements out of the sum.
    writeBytes(report.folder.file("Movimientos.DATA"),
               movementsWithFirstRows("\"01/07/2030\",\"I\",\"Trigo\",\"1.7E308\",\"0\",\"0\",\"0\",\n"
                                      "\"02/07/2030\",\"I\",\"Trigo\",\"1.7E308\",\"0\",\"0\",\"0\",\n"));
    try {
        report.run("2030");
        ADD_FAILURE() << "no failure";
    } catch (const ZalvoError& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "La cantidad de Trigo en el informe \"Informe Productos\" es demasiado grande para imprimirla.");
    }
    // The sum is checked before anything is shown, so the user gets the message and no preview.
    EXPECT_FALSE(report.previewed);
}

} // namespace
