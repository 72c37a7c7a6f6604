#pragma once

#include <string>

// Amounts as a Spanish reader writes them: two decimals after a comma, thousands grouped with dots
// ("2.560,00", "-41,20"). Rates without trailing zeros ("12", "10,5").
std::string amountText(double amount);
// The same without grouping, for CSV cells a Spanish spreadsheet reads as numbers ("2560,00").
std::string csvAmountText(double amount);
std::string rateText(double rate);
