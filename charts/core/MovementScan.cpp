#include "charts/core/MovementScan.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "data/LineReader.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "data/ValueText.h"

// Lines are split and values taken apart by the table reader's own functions, and dates and numbers
// converted by the same functions the table uses, so a clean scan sees exactly what a load would store.
// Anything it does not read the usual way makes the scan unclean rather than guessed at.

namespace {

enum Column : std::size_t { Fecha, Tipo, Desc, Peso, Vendido, PrecioUni, PrecioTot, ColumnCount };

constexpr std::array<std::string_view, ColumnCount> columnNames = {"FECHA",   "TIPO",      "DESC",     "PESO",
                                                                   "VENDIDO", "PRECIOUNI", "PRECIOTOT"};

struct Rules {
    std::optional<std::string_view> tipo; // nothing: no movement counts
    bool matchDesc = false;
    std::optional<std::string_view> desc;
    std::size_t added = 0;
    std::size_t tipoSize = 0;
    std::size_t descSize = 0;
    std::int64_t lowestDay = 0;
    std::int64_t highestDay = -1;
    int firstYear = 0;
};

// The movement layout exactly, with the selection's added field among its numbers.
std::optional<Rules> rulesFor(const TMemTable& movements, const ChartSelection& selection) {
    if (!movements.Active() || movements.FieldCount() != static_cast<int>(ColumnCount))
        return std::nullopt;
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        const TField& field = movements.Fields(static_cast<int>(c));
        const FieldType expected = c == Fecha               ? FieldType::Date
                                   : c == Tipo || c == Desc ? FieldType::String
                                                            : FieldType::Float;
        if (field.FieldName() != columnNames[c] || field.DataType() != expected)
            return std::nullopt;
    }
    Rules rules;
    if (selection.tipo) {
        rules.tipo = selection.tipo->bytes();
        if (selection.addedField == "PESO")
            rules.added = Peso;
        else if (selection.addedField == "PRECIOTOT")
            rules.added = PrecioTot;
        else
            return std::nullopt;
    }
    rules.matchDesc = selection.matchDesc;
    if (selection.desc)
        rules.desc = selection.desc->bytes();
    rules.tipoSize = static_cast<std::size_t>(movements.Fields(Tipo).Size());
    rules.descSize = static_cast<std::size_t>(movements.Fields(Desc).Size());
    return rules;
}

// A text value as a sized text field stores it: escapes undone, cut at a byte 0 and to the size.
std::string_view storedText(std::string_view raw, std::size_t size, std::string& scratch) {
    std::string_view text = raw;
    if (raw.find('%') != std::string_view::npos) {
        unescapeText(raw, scratch);
        text = scratch;
    }
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    return text.substr(0, std::min(size, text.size()));
}

// Whether a number field's text reads without error; the plain file form is told at a glance.
bool numberReads(std::string_view text) {
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    int digits = 0;
    bool point = false;
    bool plain = true;
    for (; i < text.size() && plain; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            plain = false;
    }
    if (plain && digits > 0 && digits <= 15)
        return true;
    return text.empty() || parseDecimal(text, '.').has_value();
}

// readLineValue without the copy: a quoted value without doubled quotes is handed back as a view of the
// line; the rare one with them is read by readLineValue itself into `scratch`.
LineValueKind readValue(std::string_view line, std::size_t& position, std::string_view& text,
                        std::string& scratch) {
    std::size_t p = position;
    while (p < line.size() && line[p] != '"' && line[p] != ',')
        ++p;
    if (p >= line.size() || line[p] == ',')
        return readLineValue(line, position, scratch);
    // Values are a few bytes long: a plain loop beats a call to memchr for each.
    std::size_t quote = p + 1;
    while (quote < line.size() && line[quote] != '"')
        ++quote;
    if (quote == line.size())
        quote = std::string_view::npos;
    if (quote != std::string_view::npos && quote + 1 < line.size() && line[quote + 1] == '"') {
        const LineValueKind kind = readLineValue(line, position, scratch);
        text = scratch;
        return kind;
    }
    if (quote == std::string_view::npos) {
        text = line.substr(p + 1);
        position = line.size();
    } else {
        text = line.substr(p + 1, quote - p - 1);
        position = std::min(quote + 2, line.size());
    }
    return LineValueKind::Text;
}

struct alignas(64) ChunkResult {
    bool clean = true;
    std::size_t records = 0;
    std::vector<CountedAmount> amounts;
};

void scanChunk(std::string_view text, std::size_t start, const Rules& rules, std::atomic<bool>& failed,
               ChunkResult& out) {
    // Counted in locals and handed over at the end: the two threads' results sit side by side in memory,
    // and writing them line by line would make the cores fight over one cache line.
    std::size_t records = 0;
    std::vector<CountedAmount> amounts;
    struct HandOver {
        ChunkResult& out;
        std::size_t& records;
        std::vector<CountedAmount>& amounts;
        ~HandOver() {
            out.records = records;
            out.amounts = std::move(amounts);
        }
    } handOver{out, records, amounts};
    TextLines lines(text, start);
    std::string_view line;
    std::array<std::string_view, ColumnCount> raw;
    std::array<std::string, ColumnCount> quoted; // values with doubled quotes, undone
    std::array<LineValueKind, ColumnCount> kinds{};
    std::string scratch;
    const auto fail = [&] {
        out.clean = false;
        failed.store(true, std::memory_order_relaxed);
    };
    while (lines.next(line)) {
        if ((++records & 4095) == 0 && failed.load(std::memory_order_relaxed))
            return;
        std::size_t position = 0;
        std::size_t present = 0;
        for (; present < ColumnCount; ++present) {
            kinds[present] = readValue(line, position, raw[present], quoted[present]);
            if (kinds[present] == LineValueKind::None)
                break;
        }
        for (std::size_t c = present; c < ColumnCount; ++c)
            kinds[c] = LineValueKind::Null;

        if (kinds[Fecha] != LineValueKind::Text || raw[Fecha].empty())
            return fail();
        const auto date = parseDate(raw[Fecha], '/');
        if (!date)
            return fail();
        for (std::size_t c = Peso; c < ColumnCount; ++c)
            if (kinds[c] == LineValueKind::Text && !numberReads(raw[c]))
                return fail();

        const std::int64_t day = date->time_since_epoch().count();
        if (!rules.tipo || day < rules.lowestDay || day > rules.highestDay)
            continue;
        if (kinds[Tipo] != LineValueKind::Text ||
            storedText(raw[Tipo], rules.tipoSize, scratch) != *rules.tipo)
            continue;
        if (rules.matchDesc) {
            const bool hasDesc = kinds[Desc] == LineValueKind::Text;
            if (hasDesc != rules.desc.has_value())
                continue;
            if (hasDesc && storedText(raw[Desc], rules.descSize, scratch) != *rules.desc)
                continue;
        }
        if (kinds[rules.added] != LineValueKind::Text || raw[rules.added].empty())
            return fail();
        const auto value = parseDecimal(raw[rules.added], '.');
        if (!value)
            return fail();
        amounts.push_back({static_cast<std::uint32_t>(yearOf(*date) - rules.firstYear), *value});
    }
}

void scanGuarded(std::string_view text, std::size_t start, const Rules& rules, std::atomic<bool>& failed,
                 ChunkResult& out) {
    try {
        scanChunk(text, start, rules, failed, out);
    } catch (...) {
        out.clean = false; // out of memory: the table's reader has its say
        failed.store(true, std::memory_order_relaxed);
    }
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

    // Two halves split just after a line end, so that no line is cut and each half's lines are whole.
    std::size_t split = text.size();
    if (text.size() > recordStart && text.size() - recordStart >= splitThreshold) {
        split = recordStart + (text.size() - recordStart) / 2;
        while (split < text.size() && !TextLines::isLineEnd(text[split - 1]))
            ++split;
    }
    std::atomic<bool> failed{false};
    ChunkResult first;
    ChunkResult second;
    std::thread helper;
    if (split < text.size()) {
        try {
            helper =
                std::thread(scanGuarded, text, split, std::cref(*rules), std::ref(failed), std::ref(second));
        } catch (const std::system_error&) {
            split = text.size(); // no thread to be had: one core reads it all
        }
    }
    scanGuarded(text.substr(0, split), recordStart, *rules, failed, first);
    if (helper.joinable())
        helper.join();
    if (!first.clean || !second.clean)
        return scan;
    scan.clean = true;
    scan.records = first.records + second.records;
    scan.amounts = std::move(first.amounts);
    scan.amounts.insert(scan.amounts.end(), second.amounts.begin(), second.amounts.end());
    return scan;
}
