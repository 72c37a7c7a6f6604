#pragma once

#include <string>

// An amount as a Spanish reader writes it: rounded to the cent (half away from zero), thousands grouped
// with '.', two decimals after ',', a '-' before a negative one ("2.560,00", "-41,20").
std::string spanishAmount(double amount);
// The same without grouping, for CSV cells a Spanish spreadsheet reads as numbers ("2560,00").
std::string spanishCsvAmount(double amount);
