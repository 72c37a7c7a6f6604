#include "charts/core/MovementScan.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

#include "data/LineReader.h"
#include "data/MovementRecord.h"
#include "data/RecordLayouts.h"
#include "data/RecordValues.h"
#include "data/SideBySide.h"
#include "data/TMemTable.h"

// Lines are split, values taken apart, checked, converted and cut by the table reader's own functions
// on the table's own fields, so the scan sees exactly what a load would store and fails where it fails.

namespace {

constexpr std::size_t notKept = static_cast<std::size_t>(-1);

struct Rules {
    std::size_t fieldCount = 0;
    std::size_t fecha = 0;
    std::size_t tipo = notKept;  // nothing counts without it
    std::size_t desc = notKept;  // only for a selection that matches DESC
    std::size_t added = notKept; // the amount of a counted movement
    std::string_view tipoCode;
    std::optional<std::string_view> descText;
    std::int64_t lowestDay = 0;
    std::int64_t highestDay = -1;
    int firstYear = 0;
};

// The movement layout is checked first, so a column's position is its place in that layout.
constexpr std::size_t columnOf(MovementColumn column) {
    return static_cast<std::size_t>(column);
}

// The fields the header defined must be the movement layout's, in its order, names, types and sizes.
std::optional<Rules> rulesFor(const TMemTable& movements, const ChartSelection& selection) {
    const std::vector<FieldDef>& layout = RecordLayouts::movement();
    if (!movements.Active() || movements.FieldCount() != static_cast<int>(layout.size()))
        return std::nullopt;
    for (std::size_t f = 0; f < layout.size(); ++f) {
        const FieldDef& def = movements.Fields(static_cast<int>(f)).Def();
        if (def.name != layout[f].name || def.type != layout[f].type || def.size != layout[f].size)
            return std::nullopt;
    }
    Rules rules;
    rules.fieldCount = layout.size();
    rules.fecha = columnOf(MovementColumn::Fecha);
    if (selection.tipo) {
        const std::size_t added = columnOf(selection.added);
        if (layout[added].type != FieldType::Float)
            return std::nullopt; // the walk fails as the table does
        rules.tipo = columnOf(MovementColumn::Tipo);
        rules.tipoCode = selection.tipo->bytes();
        rules.added = added;
        if (selection.matchDesc) {
            rules.desc = columnOf(MovementColumn::Desc);
            if (selection.desc)
                rules.descText = selection.desc->bytes();
        }
    }
    return rules;
}

struct ChunkResult {
    bool needsWalk = false;
    std::size_t records = 0;
    std::vector<CountedAmount> amounts;
};

// One half of the record lines. `stop` is set when the half before has failed: any failure of this one
// comes later in the file and is not wanted.
void scanChunk(std::string_view text, std::size_t start, const TMemTable& movements, const Rules& rules,
               const std::atomic<bool>* stop, ChunkResult& out) {
    std::vector<FieldValue> kept(rules.fieldCount);
    // The amount is only checked on the way and converted once the movement is known to count.
    std::vector<char> isKept(rules.fieldCount, 0);
    for (const std::size_t f : {rules.fecha, rules.tipo, rules.desc})
        if (f != notKept)
            isKept[f] = 1;
    std::vector<const TField*> fields(rules.fieldCount);
    for (std::size_t f = 0; f < rules.fieldCount; ++f)
        fields[f] = &movements.Fields(static_cast<int>(f));
    FieldTextReader reader;
    TextLines lines(text, start);
    std::string_view line;
    std::string_view raw;
    std::string scratch;
    bool hasAmount = false;
    std::string_view amountText; // a view of the line or of amountScratch
    std::string amountScratch;
    FieldValue amount;
    // Counted in locals and handed over at the end: the two halves' results sit side by side in memory,
    // and writing them line by line would make the cores fight over one cache line.
    std::size_t records = 0;
    bool needsWalk = false;
    std::vector<CountedAmount> amounts;
    while (lines.next(line)) {
        if (stop && (records & 4095) == 0 && stop->load(std::memory_order_relaxed))
            return;
        ++records;
        std::size_t position = 0;
        hasAmount = false;
        for (std::size_t f = 0; f < rules.fieldCount; ++f) {
            if (isKept[f])
                kept[f].isNull = true;
            const LineValueKind kind =
                readLineValue(line, position, raw, f == rules.added ? amountScratch : scratch);
            if (kind == LineValueKind::None) {
                for (++f; f < rules.fieldCount; ++f)
                    kept[f].isNull = true;
                break;
            }
            if (kind == LineValueKind::Null)
                continue;
            if (isKept[f]) {
                reader.read(*fields[f], raw, kept[f]);
            } else {
                reader.check(*fields[f], raw);
                if (f == rules.added) {
                    hasAmount = true;
                    amountText = raw;
                }
            }
        }
        if (needsWalk)
            continue; // the rest of the lines are only checked
        const FieldValue& fecha = kept[rules.fecha];
        if (fecha.isNull) {
            needsWalk = true;
            continue;
        }
        if (rules.tipo == notKept || fecha.integer < rules.lowestDay || fecha.integer > rules.highestDay)
            continue;
        const FieldValue& tipo = kept[rules.tipo];
        if (tipo.isNull || tipo.text != rules.tipoCode)
            continue;
        if (rules.desc != notKept) {
            const FieldValue& desc = kept[rules.desc];
            if (desc.isNull != !rules.descText || (!desc.isNull && desc.text != *rules.descText))
                continue;
        }
        if (hasAmount)
            reader.read(*fields[rules.added], amountText, amount);
        if (!hasAmount || amount.isNull) {
            needsWalk = true;
            continue;
        }
        const int year = yearOf(Day{std::chrono::days{fecha.integer}});
        amounts.push_back({static_cast<std::uint32_t>(year - rules.firstYear), amount.number});
    }
    out.records = records;
    out.needsWalk = needsWalk;
    out.amounts = std::move(amounts);
}

// Below this many bytes a second thread costs more than it saves.
constexpr std::size_t splitThreshold = 1 << 18;

} // namespace

MovementScan scanMovementLines(std::string_view text, std::size_t recordStart, const TMemTable& movements,
                               const ChartSelection& selection, int firstYear, int lastYear) {
    MovementScan scan;
    auto rules = rulesFor(movements, selection);
    if (!rules)
        return scan;
    if (lastYear >= firstYear) {
        rules->lowestDay = makeDay(firstYear, 1, 1)->time_since_epoch().count();
        rules->highestDay = makeDay(lastYear, 12, 31)->time_since_epoch().count();
        rules->firstYear = firstYear;
    }

    ChunkResult first;
    ChunkResult second;
    if (text.size() > recordStart && text.size() - recordStart >= splitThreshold) {
        // Two halves split just after a line end, so that no line is cut and each half's lines are whole.
        std::size_t split = recordStart + (text.size() - recordStart) / 2;
        while (split < text.size() && !TextLines::isLineEnd(text[split - 1]))
            ++split;
        std::atomic<bool> firstFailed{false};
        runSideBySide(
            [&] {
                try {
                    scanChunk(text.substr(0, split), recordStart, movements, *rules, nullptr, first);
                } catch (...) {
                    firstFailed.store(true, std::memory_order_relaxed);
                    throw;
                }
            },
            [&] { scanChunk(text, split, movements, *rules, &firstFailed, second); });
    } else {
        scanChunk(text, recordStart, movements, *rules, nullptr, first);
    }
    scan.verdict = first.needsWalk || second.needsWalk ? MovementScan::Verdict::NeedsWalk
                                                       : MovementScan::Verdict::Counted;
    scan.records = first.records + second.records;
    scan.amounts = std::move(first.amounts);
    scan.amounts.insert(scan.amounts.end(), second.amounts.begin(), second.amounts.end());
    return scan;
}
