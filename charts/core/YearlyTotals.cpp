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

enum class Failure { None, NoDate, NoAddedValue, NoAddedField };

struct YearSum {
    double total = 0;
    std::size_t failureAt = none; // the first counted movement of the year without its added value
    Failure failure = Failure::None;
};

std::optional<std::int64_t> dayNumberOf(const TField& field, const FieldValue& value,
                                        const RegionalSettings& settings) {
    if (value.isNull)
        return std::nullopt;
    switch (field.Kind()) {
    case ValueKind::Date:
    case ValueKind::Integer:
        return value.integer;
    case ValueKind::Float:
        return static_cast<std::int64_t>(std::floor(value.number));
    default: {
        const auto day = parseDate(value.text, settings.dateSeparator);
        if (!day)
            throw EConvertError(msgInvalidVariantConversion);
        return day->time_since_epoch().count();
    }
    }
}

std::optional<double> numberOf(const TField& field, const FieldValue& value,
                               const RegionalSettings& settings) {
    if (value.isNull)
        return std::nullopt;
    switch (field.Kind()) {
    case ValueKind::Float:
        return value.number;
    case ValueKind::Integer:
    case ValueKind::Date:
        return static_cast<double>(value.integer);
    default: {
        const auto number = parseDecimal(value.text, settings.decimalSeparator);
        if (!number)
            throw EConvertError(msgInvalidVariantConversion);
        return number;
    }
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

} // namespace

MovementReading computeYearlyTotals(std::string_view desdeText, std::string_view hastaText,
                                    const ChartSelection& selection, TMemTable& movements, TMemTable& years,
                                    const std::string& movementsFile, MovementReading wanted) {
    const std::int64_t firstYear = readYear(desdeText);
    const std::int64_t lastYear = readYear(hastaText);

    // Only writable years inside the range collect sums.
    const std::int64_t slotFirst = std::max<std::int64_t>(firstYear, 1);
    const std::int64_t slotLast = std::min<std::int64_t>(lastYear, 9999);
    std::vector<YearSum> sums(slotLast >= slotFirst ? static_cast<std::size_t>(slotLast - slotFirst + 1) : 0);

    emptyTable(years);
    emptyTable(movements);
    MovementReading reading = MovementReading::Load;
    std::optional<MovementScan> scan;
    if (dataFileExists(movementsFile)) {
        if (wanted == MovementReading::Scan) {
            std::size_t recordStart = 0;
            auto text = loadTextHeader(movements, movementsFile, recordStart);
            MovementScan scanned = scanMovementLines(text->text(), recordStart, movements, selection,
                                                     static_cast<int>(slotFirst), static_cast<int>(slotLast));
            if (scanned.clean) {
                deferTextRecords(movements, std::move(text), recordStart, scanned.records);
                scan = std::move(scanned);
                reading = MovementReading::Scan;
            } else {
                loadTextRecords(movements, std::move(text), recordStart);
            }
        } else {
            LoadTextFile(movements, movementsFile);
        }
    }

    const int count = movements.RecordCount();
    std::size_t firstWithoutDate = none;
    bool firstHasDate = true;
    if (scan) {
        // Every movement has its date and every counted one its amount: the sums, in file order.
        for (const CountedAmount& amount : scan->amounts)
            sums[amount.yearSlot].total += amount.value;
    } else if (count > 0 && !sums.empty()) {
        const RegionalSettings& settings = movements.Settings();
        const TField& fecha = movements.FieldByName("FECHA");
        const TField* tipo = selection.tipo ? &movements.FieldByName("TIPO") : nullptr;
        const TField* desc = selection.tipo && selection.matchDesc ? &movements.FieldByName("DESC") : nullptr;
        TField* added = selection.tipo ? movements.FindField(selection.addedField) : nullptr;
        const Day dayOne = *makeDay(static_cast<int>(slotFirst), 1, 1);
        const Day dayLast = *makeDay(static_cast<int>(slotLast), 12, 31);
        const std::int64_t lowest = dayOne.time_since_epoch().count();
        const std::int64_t highest = dayLast.time_since_epoch().count();

        for (int row = 0; row < count; ++row) {
            const auto index = static_cast<std::size_t>(row);
            const auto day = dayNumberOf(fecha, movements.valueAt(row, fecha.Index()), settings);
            if (!day) {
                firstHasDate = firstHasDate && row != 0;
                firstWithoutDate = index;
                break; // every year fails at this movement at the latest
            }
            if (!tipo || *day < lowest || *day > highest)
                continue;
            const auto code = textOf(*tipo, movements.valueAt(row, tipo->Index()), settings);
            if (!code || *code != *selection.tipo)
                continue;
            if (desc && textOf(*desc, movements.valueAt(row, desc->Index()), settings) != selection.desc)
                continue;
            const int year = yearOf(Day{std::chrono::days{*day}});
            YearSum& sum = sums[static_cast<std::size_t>(year - slotFirst)];
            if (sum.failureAt != none)
                continue;
            if (!added) {
                sum.failureAt = index;
                sum.failure = Failure::NoAddedField;
                continue;
            }
            const auto value = numberOf(*added, movements.valueAt(row, added->Index()), settings);
            if (!value) {
                sum.failureAt = index;
                sum.failure = Failure::NoAddedValue;
                continue;
            }
            sum.total += *value;
        }
    } else if (count > 0) {
        // No writable year in the range: only the first movement is ever examined.
        firstHasDate = !movements.valueAt(0, movements.FieldByName("FECHA").Index()).isNull;
    }

    TField& anio = years.FieldByName("ANIO");
    TField& valor = years.FieldByName("VALOR");
    for (std::int64_t year = firstYear; year <= lastYear; ++year) {
        years.Append();
        anio.SetAsInteger(year);
        valor.SetAsFloat(0);
        double total = 0;
        if (count > 0) {
            if (!isWritableYear(year)) {
                years.Cancel();
                if (!firstHasDate)
                    throw ZalvoError(msgInvalidVariantConversion);
                throw EConvertError(formatMessage(msgInvalidDate, {"01/01/" + std::to_string(year)}));
            }
            const YearSum& sum = sums[static_cast<std::size_t>(year - slotFirst)];
            if (firstWithoutDate != none && firstWithoutDate < sum.failureAt) {
                years.Cancel();
                throw ZalvoError(msgInvalidVariantConversion);
            }
            if (sum.failure == Failure::NoAddedValue) {
                years.Cancel();
                throw ZalvoError(msgInvalidVariantConversion);
            }
            if (sum.failure == Failure::NoAddedField) {
                years.Cancel();
                movements.FieldByName(selection.addedField); // raises the table's field-not-found error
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
    return reading;
}
