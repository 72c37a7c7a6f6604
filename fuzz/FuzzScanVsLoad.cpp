/*
 * Writes the fuzzer's bytes to one scratch file and reads it along two paths, first by calling the
 * reading functions directly and then through the whole yearly computation. Errors are kept as
 * optional texts, so a failure on one path can be weighed against the other like a result. The
 * first difference goes to disagree or requireSameTables, which end the process; a normal return
 * means that the paths agreed.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/MovementScan.h"
#include "charts/core/YearlyTotals.h"
#include "data/FileBytes.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/TableComparison.h"

// The chart's straight scan of the movement file against a normal load of it: on every input both give
// the same error, or the same records and the same counted amounts; and a computation gives the same
// message, year rows and movement table whichever way it reads the file.

namespace {

constexpr int firstYear = 2000;
constexpr int lastYear = 2009;

// Ends the process instead of throwing: an exception could be caught as a reading error, while an
// abort is what the fuzzer records as a failing input.
[[noreturn]] void disagree(const std::string& what) {
    std::fprintf(stderr, "The scan and the load disagree: %s\n", what.c_str());
    std::abort();
}

// An empty movement table as a chart window holds it before it reads the file.
void prepare(TMemTable& table) {
    designMovementTable(table);
    emptyTable(table);
}

// A present but empty text still means that the step threw, so it differs from nullopt. Something
// thrown that is not a std::exception passes through.
template <class Step> std::optional<std::string> errorOf(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::string describe(const std::optional<std::string>& error) {
    return error ? "'" + *error + "'" : std::string("no error");
}

// The counted amounts of a loaded movement table by the selection's rule; nothing when a movement has no
// FECHA or a counted one no amount (the scan leaves those to the walk over the table).
std::optional<std::vector<CountedAmount>> countedIn(const TMemTable& table, const ChartSelection& selection) {
    const TMemTable& t = table;
    const int fecha = 0;
    const int tipo = 1;
    const int desc = 2;
    const int added = static_cast<int>(selection.added);
    const std::int64_t lowest = makeDay(firstYear, 1, 1)->time_since_epoch().count();
    const std::int64_t highest = makeDay(lastYear, 12, 31)->time_since_epoch().count();
    std::vector<CountedAmount> amounts;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const FieldValue day = t.valueAt(row, fecha);
        // This stands before the filters because one missing date in the table, even in a row of
        // another type, leaves nothing to count.
        if (day.isNull)
            return std::nullopt;
        // Without a type in the selection no row is counted, yet the loop runs on to look for
        // missing dates.
        if (!selection.tipo || day.integer < lowest || day.integer > highest)
            continue;
        const FieldValue code = t.valueAt(row, tipo);
        if (code.isNull || code.text != selection.tipo->bytes())
            continue;
        if (selection.matchDesc) {
            // A selection without a description takes just the rows whose description is null; one
            // with a description needs equal bytes.
            const FieldValue text = t.valueAt(row, desc);
            if (text.isNull != !selection.desc || (!text.isNull && text.text != selection.desc->bytes()))
                continue;
        }
        // Looked at after the filters, so a null amount matters only in a row that would be
        // counted.
        const FieldValue amount = t.valueAt(row, added);
        if (amount.isNull)
            return std::nullopt;
        // A day in 2003 gives slot 3; the range check above keeps the difference from going below
        // zero.
        const int year = yearOf(Day{std::chrono::days{day.integer}});
        amounts.push_back({static_cast<std::uint32_t>(year - firstYear), amount.number});
    }
    return amounts;
}

void compareScanWithLoad(const std::string& input, const ChartSelection& selection) {
    TMemTable loaded("TablaMovimientos");
    prepare(loaded);
    // The normal load runs first, and its error is the reference for both stages of the scan,
    // header and records.
    const auto loadError = errorOf([&] { LoadTextFile(loaded, input); });

    TMemTable scanned("TablaMovimientos");
    prepare(scanned);
    std::size_t start = 0;
    std::shared_ptr<const FileBytes> text;
    const auto headerError = errorOf([&] { text = loadTextHeader(scanned, input, start); });
    if (headerError) {
        if (headerError != loadError)
            disagree("header: " + describe(headerError) + " against " + describe(loadError));
        return;
    }
    MovementScan scan;
    const auto scanError = errorOf(
        [&] { scan = scanMovementLines(text->text(), start, scanned, selection, firstYear, lastYear); });
    if (!scanError && scan.verdict == MovementScan::Verdict::NotScanned)
        return; // another layout: the computation loads it the usual way
    if (scanError != loadError)
        disagree("records: " + describe(scanError) + " against " + describe(loadError));
    if (scanError)
        return;
    if (scan.records != static_cast<std::size_t>(loaded.RecordCount()))
        disagree("record counts " + std::to_string(scan.records) + " and " +
                 std::to_string(loaded.RecordCount()));
    const auto expected = countedIn(loaded, selection);
    // The list and the verdict must agree both ways: amounts exist exactly when the scan says
    // Counted.
    if (expected.has_value() != (scan.verdict == MovementScan::Verdict::Counted))
        disagree("whether the amounts can be counted straight");
    if (expected) {
        if (expected->size() != scan.amounts.size())
            disagree("counted movements " + std::to_string(scan.amounts.size()) + " against " +
                     std::to_string(expected->size()));
        // Order counts too, since amounts are paired by position; the equal sizes checked above
        // keep both indexes in range.
        for (std::size_t i = 0; i < expected->size(); ++i)
            if ((*expected)[i].yearSlot != scan.amounts[i].yearSlot ||
                (*expected)[i].value != scan.amounts[i].value)
                disagree("counted movement " + std::to_string(i));
    }
    // Until here scanned has only its header; it now gets its records from the same text, so that
    // the values can be compared field by field.
    deferTextRecords(scanned, text, start, scan.records);
    requireSameTables(loaded, scanned, FloatAgreement::Exact);
}

void compareComputations(const std::string& input, const ChartSelection& selection) {
    TMemTable movementsScanned("TablaMovimientos");
    TMemTable yearsScanned("TablaTemporal");
    TMemTable movementsLoaded("TablaMovimientos");
    TMemTable yearsLoaded("TablaTemporal");
    for (TMemTable* movements : {&movementsScanned, &movementsLoaded})
        designMovementTable(*movements);
    for (TMemTable* years : {&yearsScanned, &yearsLoaded})
        designYearTable(*years);
    const auto scanError = errorOf([&] {
        computeYearlyTotals("2000", "2009", selection, movementsScanned, yearsScanned, input,
                            MovementReading::Scan);
    });
    const auto loadError = errorOf([&] {
        computeYearlyTotals("2000", "2009", selection, movementsLoaded, yearsLoaded, input,
                            MovementReading::Load);
    });
    if (scanError != loadError)
        disagree("computation: " + describe(scanError) + " against " + describe(loadError));
    // Compared after a shared error as well: a failed computation must leave the same tables
    // behind on both paths.
    requireSameTables(yearsLoaded, yearsScanned, FloatAgreement::Exact);
    requireSameTables(movementsLoaded, movementsScanned, FloatAgreement::Exact);
    if (movementsLoaded.loadIncomplete() != movementsScanned.loadIncomplete())
        disagree("whether the movement table was read whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = (scratchFolder() / "Movimientos.DATA").string();
    {
        // The block closes the stream, so the bytes are in the file before it is read. The fixed
        // name makes each input replace the last.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The selection follows from the input's length, so every one meets every kind of file.
    const ChartSelection selections[] = {
        incomeSelection(classIngresoProductos), incomeSelection(classVentas),   expenseSelection(),
        productSelection(FileText("Trigo")),    productSelection(std::nullopt), incomeSelection("nada")};
    // With six selections, an input of 13 bytes takes index 1, the one for classVentas.
    const ChartSelection& selection = selections[size % std::size(selections)];
    compareScanWithLoad(input, selection);
    compareComputations(input, selection);
    return 0;
}
