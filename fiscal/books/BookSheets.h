#pragma once

#include <string>
#include <variant>
#include <vector>

#include "fiscal/books/BookLines.h"

// A cell of a book sheet: empty, text (codes, NIFs, names, numbers of invoices), a number shown with two
// decimals (amounts and rates), a date shown dd/mm/yyyy, or a whole number (the exercise).
using BookCell = std::variant<std::monostate, std::string, double, Day, int>;
using BookRow = std::vector<BookCell>;

// A column header of the first row: its text, how many columns it spans and whether the second row
// holds names under it (when not, it covers both rows).
struct BookHeader {
    int column;
    const char* text;
    int span;
};
struct BookSubHeader {
    int column;
    const char* text;
};

struct BookSheetDesign {
    int columns;
    std::vector<BookHeader> first;
    std::vector<BookSubHeader> second;
};

// The income sheet (36 columns) and the expenses sheet (42), as the agency's template heads them.
const BookSheetDesign& incomeSheetDesign();
const BookSheetDesign& expenseSheetDesign();

// Sheet names: INGRESOS / GASTOS for the income-tax-only books, EXPEDIDAS_INGRESOS / RECIBIDAS_GASTOS
// for the unified ones.
std::string incomeSheetName(BookType type);
std::string expenseSheetName(BookType type);

// A line as the cells of its sheet's row, in the design's column order.
BookRow bookRowOf(const BookLine& line, const BookHolder& holder);
