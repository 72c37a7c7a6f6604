#include "charts/core/YearlyTotals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "charts/core/ChartMessages.h"
#include "charts/core/ChartTables.h"
#include "charts/core/MovementScan.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/FileKinds.h"
#include "data/MovementRecord.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"
#include "data/ValueText.h"

// Instead of walking every movement once per year, one walk sorts each movement into its year and keeps
// that year's sum in file order, which gives the same totals bit for bit. What fails, and at which year,
// is worked out from the first offending movement of each year, so the rows left behind by a failure are
// those of a walk per year.

namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

enum class Failure { None, NoAddedValue, NoAddedField };

struct YearSum {
    double total = 0;
    std::size_t failureAt = none; // the first counted movement of the year without its added value
    Failure failure = Failure::None;
};

// The writable years of the range, each with its sum; what every year's row is made from.
struct Sums {
    std::int64_t firstSlot = 0;
    std::vector<YearSum> years;
    std::size_t firstWithoutDate = none; // the first movement without FECHA
    bool firstHasDate = true;            // whether the first movement has its FECHA
};

// The table's own reading of a value; a text that is none fails as a variant conversion does.
template <class Read> auto readAsVariant(Read read) {
    try {
        return read();
    } catch (const EConvertError&) {
        throw EConvertError(msgInvalidVariantConversion);
    }
}

// The field's value as an optional stored text.
std::optional<FileText> textOf(const TField& field, const FieldValue& value,
                               const RegionalSettings& settings) {
    if (value.isNull)
        return std::nullopt;
    if (field.Kind() == ValueKind::Text || field.Kind() == ValueKind::Opaque ||
        field.Kind() == ValueKind::Binary)
        return FileText::fromBytes(value.text);
    return field.textOf(value, settings);
}

bool isWritableYear(std::int64_t year) {
    return year >= 1 && year <= 9999;
}

// Empties the movement table and fills it from the file when there is one. The scan is taken when it
// is wanted and the file defines the movement layout; it returns the counted amounts, nothing when the
// totals need the walk over the table.
std::optional<std::vector<CountedAmount>> readMovements(const std::string& movementsFile,
                                                        TMemTable& movements, const ChartSelection& selection,
                                                        const Sums& sums, MovementReading wanted) {
    emptyTable(movements);
    if (!dataFileExists(movementsFile))
        return std::nullopt;
    if (wanted == MovementReading::Load) {
        LoadTextFile(movements, movementsFile);
        return std::nullopt;
    }
    std::size_t recordStart = 0;
    auto text = loadTextHeader(movements, movementsFile, recordStart);
    MovementScan scan;
    try {
        const auto firstSlot = static_cast<int>(sums.firstSlot);
        scan = scanMovementLines(text->text(), recordStart, movements, selection, firstSlot,
                                 firstSlot + static_cast<int>(sums.years.size()) - 1);
    } catch (...) {
        // The table keeps what a load keeps, and the load fails with the scan's own error.
        loadTextRecords(movements, text, recordStart);
        throw;
    }
    if (scan.verdict != MovementScan::Verdict::Counted) {
        loadTextRecords(movements, text, recordStart);
        return std::nullopt;
    }
    deferTextRecords(movements, text, recordStart, scan.records);
    return std::move(scan.amounts);
}

// Every movement has its date and every counted one its amount: the sums, in file order.
void addCountedAmounts(const std::vector<CountedAmount>& amounts, Sums& sums) {
    for (const CountedAmount& amount : amounts)
        sums.years[amount.yearSlot].total += amount.value;
}

// One walk over the movement table sorts each movement into its year and keeps that year's sum in file
// order, and the first offending movement of each year and of the whole table.
void walkMovementTable(TMemTable& movements, const ChartSelection& selection, Sums& sums) {
    const int count = movements.RecordCount();
    if (count == 0)
        return;
    const MovementFields movement(movements);
    const TField& fecha = movement.field(MovementColumn::Fecha);
    if (sums.years.empty()) {
        // No writable year in the range: only the first movement is ever examined.
        sums.firstHasDate = !movements.valueAt(0, fecha.Index()).isNull;
        return;
    }
    const RegionalSettings& settings = movements.Settings();
    const TField* tipo = selection.tipo ? &movement.field(MovementColumn::Tipo) : nullptr;
    const TField* desc =
        selection.tipo && selection.matchDesc ? &movement.field(MovementColumn::Desc) : nullptr;
    const TField* added = selection.tipo ? movement.find(selection.added) : nullptr;
    const auto lastSlot = static_cast<int>(sums.firstSlot + static_cast<std::int64_t>(sums.years.size()) - 1);
    const std::int64_t lowest = makeDay(static_cast<int>(sums.firstSlot), 1, 1)->time_since_epoch().count();
    const std::int64_t highest = makeDay(lastSlot, 12, 31)->time_since_epoch().count();

    for (int row = 0; row < count; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const FieldValue date = movements.valueAt(row, fecha.Index());
        if (date.isNull) {
            sums.firstHasDate = row != 0;
            sums.firstWithoutDate = index;
            return; // every year fails at this movement at the latest
        }
        const Day day = readAsVariant([&] { return fecha.dateOf(date); });
        const std::int64_t dayNumber = day.time_since_epoch().count();
        if (!tipo || dayNumber < lowest || dayNumber > highest)
            continue;
        const auto code = textOf(*tipo, movements.valueAt(row, tipo->Index()), settings);
        if (!code || *code != *selection.tipo)
            continue;
        if (desc && textOf(*desc, movements.valueAt(row, desc->Index()), settings) != selection.desc)
            continue;
        YearSum& sum = sums.years[static_cast<std::size_t>(yearOf(day) - sums.firstSlot)];
        if (sum.failureAt != none)
            continue;
        if (!added) {
            sum.failureAt = index;
            sum.failure = Failure::NoAddedField;
            continue;
        }
        const FieldValue value = movements.valueAt(row, added->Index());
        if (value.isNull) {
            sum.failureAt = index;
            sum.failure = Failure::NoAddedValue;
            continue;
        }
        sum.total += readAsVariant([&] { return added->floatOf(value); });
    }
}

// The row of one year; a failure cancels it and throws what a walk per year would have met first.
void writeYearRow(std::int64_t year, const Sums& sums, bool anyMovement, const ChartSelection& selection,
                  TMemTable& movements, TMemTable& years) {
    TField& anio = years.FieldByName(ChartYearFieldName::Anio);
    TField& valor = years.FieldByName(ChartYearFieldName::Valor);
    years.Append();
    anio.SetAsInteger(year);
    valor.SetAsFloat(0);
    double total = 0;
    if (anyMovement) {
        if (!isWritableYear(year)) {
            years.Cancel();
            if (!sums.firstHasDate)
                throw ZalvoError(msgInvalidVariantConversion);
            std::string firstDay = "01/01/";
            firstDay.append(std::to_string(year));
            throw EConvertError(formatMessage(msgInvalidDate, {firstDay}));
        }
        const YearSum& sum = sums.years[static_cast<std::size_t>(year - sums.firstSlot)];
        if (sums.firstWithoutDate != none && sums.firstWithoutDate < sum.failureAt) {
            years.Cancel();
            throw ZalvoError(msgInvalidVariantConversion);
        }
        if (sum.failure == Failure::NoAddedValue) {
            years.Cancel();
            throw ZalvoError(msgInvalidVariantConversion);
        }
        if (sum.failure == Failure::NoAddedField) {
            years.Cancel();
            MovementFields(movements).field(selection.added); // raises the table's field-not-found error
        }
        if (!std::isfinite(sum.total)) {
            years.Cancel();
            throw ZalvoError(formatMessage(msgYearTotalTooLarge, {std::to_string(year)}));
        }
        total = sum.total;
    }
    valor.SetAsFloat(total);
    years.Post();
}

} // namespace

MovementReading computeYearlyTotals(std::string_view desdeText, std::string_view hastaText,
                                    const ChartSelection& selection, TMemTable& movements, TMemTable& years,
                                    const std::string& movementsFile, MovementReading wanted) {
    const std::int64_t firstYear = readYear(desdeText);
    const std::int64_t lastYear = readYear(hastaText);

    // Only writable years inside the range collect sums.
    Sums sums;
    sums.firstSlot = std::max<std::int64_t>(firstYear, 1);
    const std::int64_t lastSlot = std::min<std::int64_t>(lastYear, 9999);
    sums.years.resize(lastSlot >= sums.firstSlot ? static_cast<std::size_t>(lastSlot - sums.firstSlot + 1)
                                                 : 0);

    emptyTable(years);
    const auto counted = readMovements(movementsFile, movements, selection, sums, wanted);
    if (counted)
        addCountedAmounts(*counted, sums);
    else
        walkMovementTable(movements, selection, sums);

    const bool anyMovement = movements.RecordCount() > 0;
    for (std::int64_t year = firstYear; year <= lastYear; ++year)
        writeYearRow(year, sums, anyMovement, selection, movements, years);
    return counted ? MovementReading::Scan : MovementReading::Load;
}
