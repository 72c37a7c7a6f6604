/*
 * Converts between the file names of kept copies and the facts they hold, and defines the order of
 * copies. copyFileName writes the current form and earlierCopyFileName the older one, while
 * parseCopyFileName reads both. Parsing matches a known data file, reads the fixed-width time,
 * lets parseRest consume the remainder piece by piece, and then writes the name again from the
 * result to compare. Any change to the writing side therefore needs the same change in parseRest,
 * or new copies will not be recognised.
 */
#include "data/CopyNames.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <tuple>

#include "data/KeptDataFiles.h"

namespace KeptCopies {

namespace {

constexpr std::string_view dataSuffix = ".DATA";
constexpr std::size_t stampLength = 19; // 2026-12-15T10-31-07
constexpr std::string_view restoreMark = beforeRestoreMark;
constexpr std::string_view fewerMark = "-luego-menos";
constexpr std::string_view recordsMark = "reg";
constexpr std::string_view cutWord = "cortada";
constexpr std::string_view damagedWord = "danada";

// Pads with zeros on the left up to `width` and never shortens: 7 with width 2 gives "07", while
// 123 with width 2 stays "123".
void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

void appendStamp(std::string& out, const Stamp& stamp) {
    const std::chrono::year_month_day date{stamp.day};
    appendNumber(out, static_cast<int>(date.year()), 4);
    out += '-';
    appendNumber(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    out += '-';
    appendNumber(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    out += 'T';
    appendNumber(out, stamp.secondOfDay / 3600, 2);
    out += '-';
    appendNumber(out, stamp.secondOfDay / 60 % 60, 2);
    out += '-';
    appendNumber(out, stamp.secondOfDay % 60, 2);
}

// Does no bounds check: the caller must make sure that `at + count` lies within the text.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Expects exactly the 19 characters of a stamp, which parseCopyFileName guarantees by its length
// check. The time "10-31-07" becomes 10 * 3600 + 31 * 60 + 7 = 37867 seconds.
std::optional<Stamp> parseStamp(std::string_view stamp) {
    const auto year = digitsAt(stamp, 0, 4), month = digitsAt(stamp, 5, 2), day = digitsAt(stamp, 8, 2);
    const auto hour = digitsAt(stamp, 11, 2), minute = digitsAt(stamp, 14, 2),
               second = digitsAt(stamp, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || stamp[4] != '-' || stamp[7] != '-' ||
        stamp[10] != 'T' || stamp[13] != '-' || stamp[16] != '-' || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    const auto date = makeDay(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    if (!date)
        return std::nullopt;
    return Stamp{*date, *hour * 3600 + *minute * 60 + *second};
}

// Reads the number at the start of `text` (at most 18 digits), advancing past it.
template <class Number> std::optional<Number> takeNumber(std::string_view& text) {
    std::size_t length = 0;
    // Counts as far as 19 digits so that a longer run is refused as a whole instead of being split
    // after the 18th. from_chars then refuses a value too big for the type, such as 3000000000 for
    // an int.
    while (length < text.size() && length < 19 && text[length] >= '0' && text[length] <= '9')
        ++length;
    Number value{};
    if (length == 0 || length > 18 ||
        std::from_chars(text.data(), text.data() + length, value).ec != std::errc{})
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

// Leaves the text untouched when the prefix does not match, which lets parseRest try one
// alternative after another.
bool takePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::string earlierCopyFileName(std::string_view stem, const Copy& copy) {
    std::string name(stem);
    name += '-';
    appendStamp(name, copy.stamp);
    if (copy.earlierNumber > 0)
        name += '-' + std::to_string(copy.earlierNumber);
    if (copy.beforeRestore)
        name += restoreMark;
    name += dataSuffix;
    return name;
}

// The rest of a name after its time, without ".DATA", read into `copy`; false when it is no copy's.
bool parseRest(std::string_view rest, Copy& copy) {
    // Taken off first because it closes the name in both forms, so what follows need not know
    // about it.
    copy.beforeRestore = rest.ends_with(restoreMark);
    if (copy.beforeRestore)
        rest.remove_suffix(restoreMark.size());
    if (rest.empty())
        return true;
    // The letter n tells the current form from the older one. For "-n123-428reg-43210b" the steps
    // take sequence 123, a whole verdict with 428 records and size 43210, leaving nothing.
    // Sequence 0 is refused because it stands for the older form.
    if (takePrefix(rest, "-n")) {
        const auto sequence = takeNumber<std::uint64_t>(rest);
        if (!sequence || *sequence == 0 || !takePrefix(rest, "-"))
            return false;
        copy.sequence = *sequence;
        if (takePrefix(rest, cutWord))
            copy.verdict = Verdict{Verdict::State::Cut, 0};
        else if (takePrefix(rest, damagedWord))
            copy.verdict = Verdict{Verdict::State::Damaged, 0};
        else if (const auto records = takeNumber<int>(rest); records && takePrefix(rest, recordsMark))
            copy.verdict = Verdict::wholeWith(*records);
        else
            return false;
        const auto size = takePrefix(rest, "-") ? takeNumber<std::uintmax_t>(rest) : std::nullopt;
        if (!size || !takePrefix(rest, "b"))
            return false;
        copy.namedSize = *size;
        // The mark is optional, but anything left after it makes the name invalid.
        copy.followedByFewer = takePrefix(rest, fewerMark);
        return rest.empty();
    }
    if (!takePrefix(rest, "-"))
        return false;
    // The older form has just a number from 1 to 9999999 here, as in "-2"; a name without one
    // returned true earlier, with earlierNumber still 0.
    const auto number = takeNumber<int>(rest);
    if (!number || *number <= 0 || *number > 9999999 || !rest.empty())
        return false;
    copy.earlierNumber = *number;
    return true;
}

} // namespace

// Compares the fields in turn. Older-form copies have sequence 0 and so sort before all others;
// the file name comes last to separate copies that agree in everything else.
bool olderThan(const Copy& a, const Copy& b) {
    return std::tie(a.sequence, a.stamp, a.earlierNumber, a.fileName) <
           std::tie(b.sequence, b.stamp, b.earlierNumber, b.fileName);
}

Stamp localStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, hence the two additions.
    const auto day = makeDay(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday));
    // A leap second can arrive as 60; it is held at 59 because parseStamp refuses anything higher.
    return {day.value_or(Day{}), local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59)};
}

std::string copyFileName(std::string_view dataFileName, const NewCopy& copy) {
    // `dataFileName` must end in ".DATA": the suffix is cut off by length, without looking, and
    // put back at the end.
    std::string name(dataFileName.substr(0, dataFileName.size() - dataSuffix.size()));
    name += '-';
    appendStamp(name, copy.stamp);
    name += "-n" + std::to_string(copy.sequence) + '-';
    switch (copy.verdict.state) {
    case Verdict::State::Whole:
        name += std::to_string(copy.verdict.records);
        name += recordsMark;
        break;
    case Verdict::State::Cut:
        name += cutWord;
        break;
    case Verdict::State::Damaged:
        name += damagedWord;
        break;
    }
    name += '-' + std::to_string(copy.size) + 'b';
    // The marks go in this order because parseRest strips the restore mark from the end and then
    // expects this one directly after the size.
    if (copy.followedByFewer)
        name += fewerMark;
    if (copy.beforeRestore)
        name += restoreMark;
    name += dataSuffix;
    return name;
}

std::optional<Copy> parseCopyFileName(std::string_view fileName) {
    for (const KeptDataFile& file : keptDataFiles()) {
        const std::string_view dataFile = file.name;
        const std::string_view stem = dataFile.substr(0, dataFile.size() - dataSuffix.size());
        // The length test comes first and keeps the indexing and substr calls in range. For
        // Movimientos.DATA the shortest name accepted is 11 + 1 + 19 + 5 = 36 characters.
        if (fileName.size() < stem.size() + 1 + stampLength + dataSuffix.size() ||
            !fileName.starts_with(stem) || fileName[stem.size()] != '-' || !fileName.ends_with(dataSuffix))
            continue;
        const auto stamp = parseStamp(fileName.substr(stem.size() + 1, stampLength));
        if (!stamp)
            return std::nullopt;
        Copy copy;
        copy.dataFileName = dataFile;
        copy.stamp = *stamp;
        std::string_view rest = fileName.substr(stem.size() + 1 + stampLength);
        rest.remove_suffix(dataSuffix.size());
        if (!parseRest(rest, copy))
            return std::nullopt;
        // `size` is left at 0, since the name alone cannot tell what is on disk; the number read
        // from the name is in namedSize. The verdict can be dereferenced below because parseRest
        // sets it whenever the sequence is not 0.
        copy.fileName = fileName;
        // One name per copy: a number written with leading zeros, say, is nobody's.
        const std::string canonical =
            copy.sequence == 0
                ? earlierCopyFileName(stem, copy)
                : copyFileName(dataFile, {copy.stamp, copy.sequence, *copy.verdict, copy.namedSize,
                                          copy.followedByFewer, copy.beforeRestore});
        // A name with "-n007-" reads as sequence 7, is written back as "-n7-" and so is refused.
        if (canonical != fileName)
            return std::nullopt;
        return copy;
    }
    return std::nullopt;
}

} // namespace KeptCopies
