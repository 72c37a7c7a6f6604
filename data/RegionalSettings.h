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
    // Number separators of the user's locale (LC_ALL, LC_NUMERIC, LANG) as ICU gives them: es_ES
    // "1.234,5", es_MX and en_US "1,234.5", C as en_US_POSIX. Dates stay day/month/year with '/'.
    static RegionalSettings fromSystemLocale();

    bool operator==(const RegionalSettings&) const = default;
};
