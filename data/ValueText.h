#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/RegionalSettings.h"

// Whole calendar days; valid years are 1 to 9999.
using Day = std::chrono::sys_days;

// The general form with at most 15 significant digits: the value rounded to 18 digits, then to 15
// (half up), trailing zeros dropped; exponential form "1.5E-5" outside 1E-4 .. 1E15.
std::string formatGeneral15(double value, char decimalSeparator = '.');
// Appends the same text to out without building a temporary string (the file writer's hot path).
void appendGeneral15(std::string& out, double value, char decimalSeparator = '.');

// A decimal number with the given separator and an optional exponent, blanks around it allowed.
// Returns nothing when the text is not such a number (or overflows a double).
std::optional<double> parseDecimal(std::string_view text, char decimalSeparator);
// A number the user typed: as parseDecimal, but a text beyond the largest double is refused rather than
// read as the largest double (only the file's own 15-digit form of it is read that way).
std::optional<double> parseTypedDecimal(std::string_view text, char decimalSeparator);
// Whether the text is a number that is not zero but whose value lies below the smallest normal double
// (it would be kept as 0 or with lost digits): a typed amount like that is refused rather than changed.
bool underflowsDouble(std::string_view text, char decimalSeparator);
// The value as a file keeps it: written in the 15-digit general form and read back. A value that is not
// finite comes back unchanged (no file may hold it).
double asStoredInFile(double value);
// A decimal integer with an optional sign, blanks around it allowed; nothing when not a 32-bit integer.
std::optional<std::int32_t> parseInt32(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);

// "dd<sep>mm<sep>yyyy", always two-digit day and month and four-digit year.
std::string formatDate(Day day, char separator = '/');
void appendDate(std::string& out, Day day, char separator = '/');
// Day, month and year in that order separated by `separator`; blanks around the numbers are allowed.
// A year written with one or two digits is taken in the 2000s. Nothing when it is not a valid date.
std::optional<Day> parseDate(std::string_view text, char separator = '/');

std::optional<Day> makeDay(int year, unsigned month, unsigned day);
int yearOf(Day day);
