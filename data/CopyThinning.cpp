/*
 * Decides which copies of a data file to remove; it works on indexes only and deletes nothing
 * itself. The whole and not-whole copies are listed apart, then each keeping rule sets marks in
 * `kept`, and a few also set `never`, which shields a copy from the disk bound. The rules only add
 * marks, so they may overlap freely, but the disk bound must come after them all, since it takes
 * marks away. What is left unmarked at the end is returned.
 */
#include "data/CopyThinning.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <utility>

namespace KeptCopies {

namespace {

bool isWhole(const Copy& copy) {
    return copy.verdict && copy.verdict->whole();
}

// Ages in days, oldest copy first: never below zero, never below the age of a later copy.
std::vector<int> agesOf(const std::vector<Copy>& copies, Day today) {
    // Walking from the oldest, each age is capped by the age before it. Stamps 10, 30 and 5 days
    // old give 10, 10 and 5; a stamp after today gives 0, and so do the copies after it.
    std::vector<int> ages(copies.size());
    int later = INT_MAX;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const int own = std::max(0, static_cast<int>((today - copies[i].stamp.day).count()));
        ages[i] = std::min(own, later);
        later = ages[i];
    }
    return ages;
}

using MonthKey = std::pair<int, unsigned>;

MonthKey monthOf(Day day) {
    // The year is part of the key, so the same month of two years makes two groups.
    const std::chrono::year_month_day date{day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month())};
}

// The newest member of each group, the groups ordered from the one with the newest member.
template <class Key>
std::vector<std::pair<Key, std::size_t>> newestOfGroups(const std::map<Key, std::size_t>& newest) {
    std::vector<std::pair<Key, std::size_t>> groups(newest.begin(), newest.end());
    // Sorted by index and not by date, so a wrong clock cannot move a group ahead of one saved
    // later. An index belongs to one group, so there are no ties.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return groups;
}

} // namespace

std::vector<std::size_t> copiesToThin(const std::vector<Copy>& copies, Day today) {
    const std::size_t count = copies.size();
    const std::vector<int> ages = agesOf(copies, today);
    std::vector<std::size_t> whole, notWhole;
    for (std::size_t i = 0; i < count; ++i)
        (isWhole(copies[i]) ? whole : notWhole).push_back(i);
    std::vector<bool> kept(count, false);
    std::vector<bool> never(count, false);

    // The sizes are unsigned, so the comparison must come before the subtraction: with 4 whole
    // copies, 4 - 10 would wrap round. With 13, marking starts at the fourth.
    for (std::size_t i = whole.size() > newestWholeKept ? whole.size() - newestWholeKept : 0;
         i < whole.size(); ++i)
        kept[whole[i]] = true;

    std::map<Day, std::size_t> newestOfDay;
    std::map<MonthKey, std::size_t> newestOfMonth;
    std::map<MonthKey, std::size_t> mostRecordsOfMonth;
    for (std::size_t index : whole) { // oldest first: the last seen of a group is its newest
        newestOfDay[copies[index].stamp.day] = index;
        const MonthKey month = monthOf(copies[index].stamp.day);
        newestOfMonth[month] = index;
        // emplace leaves an existing entry alone, so the first copy of a month starts it and later
        // ones must match or beat it. On equal counts the later copy wins.
        auto [most, added] = mostRecordsOfMonth.emplace(month, index);
        if (!added && copies[index].verdict->records >= copies[most->second].verdict->records)
            most->second = index;
    }
    const auto days = newestOfGroups(newestOfDay);
    std::set<MonthKey> monthsOfDays;
    for (std::size_t i = 0; i < days.size() && i < latestDaysKept; ++i) {
        kept[days[i].second] = true;
        monthsOfDays.insert(monthOf(days[i].first));
    }
    const auto months = newestOfGroups(newestOfMonth);
    std::set<MonthKey> monthsKept;
    // Months are walked from the newest, so those the kept days touch use up places. The limit
    // grows by their number: if the days span 4 months, up to 28 months are marked.
    for (std::size_t i = 0; i < months.size() && i < latestMonthsKept + monthsOfDays.size(); ++i) {
        kept[months[i].second] = true;
        monthsKept.insert(months[i].first);
    }

    // Records: each whole copy against the most that any whole copy after it holds.
    std::vector<int> mostAfter(count, -1);
    int most = -1;
    // Filled from the newest backwards. Records 5, 8, 3 give 8, 3, -1, so the second and third
    // hold more than what follows. The -1 lets the newest whole copy pass even with 0 records.
    for (std::size_t i = whole.size(); i-- > 0;) {
        mostAfter[whole[i]] = most;
        most = std::max(most, copies[whole[i]].verdict->records);
    }
    // `count` is no valid index and stands for "none found".
    std::size_t largestRecent = count;
    for (std::size_t index : whole) {
        const bool beforeFewer = copies[index].verdict->records > mostAfter[index];
        // Strictly below: an age of 89 days is protected, 90 is not.
        if (ages[index] < protectedDays) {
            if (beforeFewer || copies[index].followedByFewer)
                kept[index] = true;
            if (largestRecent == count ||
                copies[index].verdict->records >= copies[largestRecent].verdict->records)
                largestRecent = index;
        }
        // This rule has no age limit, but it applies only in months that kept their place above.
        if (beforeFewer && monthsKept.count(monthOf(copies[index].stamp.day)) &&
            mostRecordsOfMonth[monthOf(copies[index].stamp.day)] == index)
            kept[index] = true;
    }
    if (largestRecent < count)
        kept[largestRecent] = never[largestRecent] = true;

    // Two searches, because the newest copy from before a restore may not be whole; then the
    // newest whole one is held as well. They may find the same copy.
    for (std::size_t i = count; i-- > 0;)
        if (copies[i].beforeRestore) {
            kept[i] = never[i] = true;
            break;
        }
    for (std::size_t i = whole.size(); i-- > 0;)
        if (copies[whole[i]].beforeRestore) {
            kept[whole[i]] = never[whole[i]] = true;
            break;
        }
    for (std::size_t i = notWhole.size() > notWholeKept ? notWhole.size() - notWholeKept : 0;
         i < notWhole.size(); ++i)
        kept[notWhole[i]] = true;
    if (count > 0)
        kept[count - 1] = never[count - 1] = true;
    // Already kept as one of the newest whole copies, so only the shield is added.
    if (!whole.empty())
        never[whole.back()] = true;

    // The disk bound.
    std::uintmax_t largest = 0;
    for (std::size_t index : whole)
        if (ages[index] < protectedDays)
            largest = std::max(largest, copies[index].size);
    // Without a recent whole copy of any size, the largest copy of any kind or age sets the bound.
    if (largest == 0)
        for (const Copy& copy : copies)
            largest = std::max(largest, copy.size);
    const std::uintmax_t bound = diskBoundFactor * largest;
    std::uintmax_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (kept[i])
            total += copies[i].size;
    // Call it only for a kept copy: `total` is unsigned and counts each kept copy once, so a
    // second subtraction would spoil it.
    const auto drop = [&](std::size_t index) {
        kept[index] = false;
        total -= copies[index].size;
    };
    for (std::size_t index : notWhole)
        if (total > bound && kept[index] && !never[index])
            drop(index);
    // The counts are made anew each round, since every drop changes them. A round drops one copy
    // or ends the loop.
    while (total > bound) {
        // The day with most copies kept that has one besides its newest whole copy (the older day on a tie).
        std::map<Day, std::pair<std::size_t, std::size_t>> perDay; // kept copies, oldest extra
        for (std::size_t index : whole)
            if (kept[index]) {
                auto& [keptOfDay, extra] =
                    perDay.try_emplace(copies[index].stamp.day, 0, count).first->second;
                ++keptOfDay;
                // `whole` runs oldest first, so the first copy that fits is the day's oldest
                // extra; `count` means the day has none to give.
                if (extra == count && !never[index] && newestOfDay[copies[index].stamp.day] != index)
                    extra = index;
            }
        std::size_t chosen = count, chosenKept = 0;
        for (const auto& [day, entry] : perDay)
            if (entry.second != count && entry.first > chosenKept) {
                chosen = entry.second;
                chosenKept = entry.first;
            }
        if (chosen == count)
            break;
        drop(chosen);
    }
    // By now no day has an extra to give, so the oldest go whatever their day. The loop also ends
    // when only shielded copies remain, even if the total is still over the bound.
    for (std::size_t i = 0; i < count && total > bound; ++i)
        if (kept[i] && !never[i])
            drop(i);

    std::vector<std::size_t> removed;
    for (std::size_t i = 0; i < count; ++i)
        if (!kept[i])
            removed.push_back(i);
    return removed;
}

} // namespace KeptCopies
