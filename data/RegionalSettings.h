#pragma once

// The user's regional conventions that shape dates and numbers on screen and in reports.
// The table text file never uses them: it has fixed conventions of its own (fileConventions()).
struct RegionalSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';

    // Spanish conventions, the ones the program is made for.
    static RegionalSettings spanish() { return {}; }
    // Fixed conventions of the table text file: "." decimal, "," thousands, "/" dates.
    static RegionalSettings fileConventions() { return {'.', ',', '/'}; }
    // Decimal separator from the process locale (LC_NUMERIC / LANG): ',' for Spanish, '.' for C or English.
    static RegionalSettings fromSystemLocale();

    bool operator==(const RegionalSettings&) const = default;
};
