#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fiscal/books/BookInputs.h"
#include "fiscal/core/FiscalDetail.h" // roundCents

// The two kinds of workbook: income-tax books only (a holder in REAGP keeps no IVA books) or the
// unified IVA and income-tax books (general regime).
enum class BookType { IncomeTaxOnly, Unified };

BookType bookTypeOf(const BookHolder& holder);
// The letter the file name carries: 'D' or 'T'.
char bookTypeLetter(BookType type);

// The quarter (1..4) of a day.
int quarterOf(Day day);

// One line of a book sheet: a movement gives one line per concept and rate. Amounts are rounded to the
// cent; an empty optional is an empty cell.
struct BookLine {
    const BookMovement* movement = nullptr; // the movement it comes from (owned by the caller)
    bool income = true;                     // income sheet or expenses sheet
    int year = 0;
    int quarter = 0;
    Day issueDate{};
    std::string invoiceType;
    std::string conceptCode;
    std::optional<double> computable; // Ingreso Computable / Gasto Deducible
    std::string series;               // income only
    std::string number;               // income: the number; expenses: "series-number"
    std::string nif;
    std::string name;
    std::string operationKey;  // unified book only
    std::string qualification; // unified book, income only
    std::optional<double> invoiceTotal;
    std::optional<double> base;
    std::optional<double> ivaRate;
    std::optional<double> ivaAmount;
    std::optional<double> deductibleIva; // expenses of the unified book only
    std::optional<double> withholdingRate;
    std::optional<double> withholdingAmount;
    int receptionNumber = 0; // expenses: the invoices received, numbered in book order
};

// The lines of the books from 1 January of `year` to the end of quarter `lastQuarter` (1..4), income
// lines first then expense lines, each in date order (equal dates in movement order). Movements of other
// dates are left out. The movements must have passed checkBook: this builds, it does not judge.
std::vector<BookLine> bookLinesOf(const BookHolder& holder, const std::vector<BookMovement>& movements,
                                  int year, int lastQuarter);

// The name a sale without the buyer's NIF carries (simplified invoice).
inline constexpr const char* finalConsumerName = "VENTAS A CONSUMIDOR FINAL";
// Above this total an invoice must name the other party (simplified invoices end there).
inline constexpr double simplifiedInvoiceLimit = 3000.0;
