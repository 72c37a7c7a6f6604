#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/CopyNames.h"

// Which copies of one data file stay. Copies are ordered by their sequence, never by their time, so no
// clock can make a copy newer than the copies made after it. Their times serve only to group them into
// days and months, and to age them; a copy's age is never below that of a copy made after it, nor below
// zero, so a time ahead of the clock never makes a copy younger than the copies after it or than today.
//
// A whole copy stays when it is
//   - one of the newest 10 whole copies;
//   - the newest whole copy of one of the 90 latest days with saves, or of one of the 24 latest months
//     before those days;
//   - younger than 90 days and either holds more records than every whole copy after it (the version
//     before a shrink, whatever shrank it, and the largest version of the last 90 days), or the save that
//     made it wrote fewer records (so a later import that grows the file again takes nothing away);
//   - of its month, the one with most records, when it holds more than every whole copy after it;
//   - the newest copy a restore kept (also the newest whole one).
// Copies that are cut, damaged or empty keep none of these places: the newest 5 of them stay, and the
// newest copy of all (it carries the sequence on).
//
// The disk bound: the copies kept hold at most 160 times the largest whole copy of the last 90 days
// (more than the rules above keep of copies that size). Over it, copies go in this order: those not
// whole; then the extra copies of a day (not its newest), from the day with most copies; then the oldest.
// The newest copy, the newest whole one, the largest of the last 90 days and the restore's never go.
namespace KeptCopies {

inline constexpr std::size_t newestWholeKept = 10;
inline constexpr std::size_t latestDaysKept = 90;
inline constexpr std::size_t latestMonthsKept = 24;
inline constexpr int protectedDays = 90;
inline constexpr std::size_t notWholeKept = 5;
inline constexpr std::uintmax_t diskBoundFactor = 160;

// `copies` oldest first (see olderThan), each with its verdict (none counts as damaged) and its size on
// disk. Returns the indexes of the copies to remove, ascending.
std::vector<std::size_t> copiesToThin(const std::vector<Copy>& copies, Day today);

} // namespace KeptCopies
