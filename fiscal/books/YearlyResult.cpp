/*
 * Builds a year-by-year result out of the charts' own totals, so both show the same sums. Three
 * separate runs, for sales, other income and expenses, each yield one value per year, and
 * yearlyResult combines them by position. yearlyResultText prints the outcome as CSV or as
 * right-aligned columns.
 */
#include "fiscal/books/YearlyResult.h"

#include <algorithm>

#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearlyTotals.h"
#include "data/Errors.h"
#include "data/TMemTable.h"
#include "data/Windows1252.h"
#include "fiscal/books/BookMessages.h"
#include "fiscal/core/AmountText.h"

namespace {

// The chart's totals of one selection, one value per year of the range.
std::vector<double> chartTotals(int firstYear, int lastYear, const ChartSelection& selection,
                                const std::string& movementsFile) {
    TMemTable movements("TablaMovimientos");
    TMemTable years("TablaTemporal");
    // Both tables need their columns before the computation fills them; the year table's column 1
    // is the total read back below.
    designMovementTable(movements);
    designYearTable(years);
    computeYearlyTotals(std::to_string(firstYear), std::to_string(lastYear), selection, movements, years,
                        movementsFile);
    std::vector<double> totals;
    totals.reserve(static_cast<std::size_t>(years.RecordCount()));
    for (int row = 0; row < years.RecordCount(); ++row)
        totals.push_back(years.valueAt(row, 1).number);
    return totals;
}

// Pads by characters, not bytes: "año" takes four bytes in UTF-8 but three places, so a width of 4
// adds one space. Text already wider is returned whole.
std::string padLeft(const std::string& text, std::size_t width) {
    const std::size_t shown = utf8Characters(text);
    return std::string(width > shown ? width - shown : 0, ' ') + text;
}

} // namespace

std::vector<YearResult> yearlyResult(int firstYear, int lastYear, const std::string& movementsFile) {
    // Both ends count: 2016 to 2025 is ten years and passes, 2015 to 2025 is eleven and is
    // refused.
    if (lastYear - firstYear + 1 > resultYearsAtMost)
        throw ZalvoError(
            formatMessage(book_messages::tooManyYears, {std::to_string(firstYear), std::to_string(lastYear),
                                                        std::to_string(lastYear - firstYear + 1)}));
    const std::vector<double> sales =
        chartTotals(firstYear, lastYear, incomeSelection(classVentas), movementsFile);
    const std::vector<double> others =
        chartTotals(firstYear, lastYear, incomeSelection(classOtros), movementsFile);
    const std::vector<double> expenses = chartTotals(firstYear, lastYear, expenseSelection(), movementsFile);
    std::vector<YearResult> result;
    // Relies on the three lists covering the same years in ascending order, since the index alone
    // gives the year and pairs the values.
    for (std::size_t i = 0; i < sales.size(); ++i) {
        YearResult year;
        year.year = firstYear + static_cast<int>(i);
        year.income = sales[i] + others[i];
        year.expenses = expenses[i];
        year.difference = year.income - year.expenses;
        result.push_back(year);
    }
    return result;
}

std::string yearlyResultText(const std::vector<YearResult>& years, bool csv) {
    std::string text;
    if (csv) {
        // Fields are split by semicolons because the amounts use the comma for decimals.
        text = "año;ingresos;gastos;diferencia\n";
        for (const YearResult& y : years)
            text += std::to_string(y.year) + ";" + csvAmountText(y.income) + ";" + csvAmountText(y.expenses) +
                    ";" + csvAmountText(y.difference) + "\n";
        return text;
    }
    // All amount columns share one width: that of the longest heading, or of the longest amount if
    // larger. Formatted amounts are plain ASCII, so their byte size equals their width.
    std::size_t width = std::string("diferencia").size();
    for (const YearResult& y : years)
        for (double amount : {y.income, y.expenses, y.difference})
            width = std::max(width, amountText(amount).size());
    text = padLeft("año", 4) + "  " + padLeft("ingresos", width) + "  " + padLeft("gastos", width) + "  " +
           padLeft("diferencia", width) + "\n";
    for (const YearResult& y : years)
        text += padLeft(std::to_string(y.year), 4) + "  " + padLeft(amountText(y.income), width) + "  " +
                padLeft(amountText(y.expenses), width) + "  " + padLeft(amountText(y.difference), width) +
                "\n";
    return text;
}
