#pragma once

#include <string>
#include <vector>

#include "data/RecordLayouts.h"

// One year of the result: income (sales and other income), expenses and their difference, each the sum
// the yearly totals of the charts give for it.
struct YearResult {
    int year = 0;
    double income = 0;
    double expenses = 0;
    double difference = 0;
};

// The longest range the result covers.
inline constexpr int resultYearsAtMost = 10;

// Years firstYear..lastYear (at most ten; a longer range throws ZalvoError before any file is read) from
// the movements alone, computed by the charts' yearly totals: "Ventas" plus "Otros" of the income chart,
// and the expenses chart. The chart's failures (an unreadable file, a movement without a date) throw.
std::vector<YearResult> yearlyResult(int firstYear, int lastYear,
                                     const std::string& movementsFile = DataFiles::Movements);

// One line a year, amounts in Spanish form ("2025  ingresos 12.345,67  gastos ...  diferencia ..."); with
// `csv`, "año;ingresos;gastos;diferencia" lines under that header, amounts without grouping.
std::string yearlyResultText(const std::vector<YearResult>& years, bool csv);
