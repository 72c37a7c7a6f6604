/*
 * Turns the movements of one year, up to a given quarter, into the lines of the income and expense
 * sheets. bookLinesOf filters and sorts pointers to the movements, then runs two passes over them,
 * so that the income lines come before the expense lines. Each pass starts its lines from
 * commonLine and adds the amounts, splitting off a second line when compensation or undeducted IVA
 * needs a concept of its own. The lines point into the caller's vector, which must outlive them
 * and not be resized meanwhile.
 */
#include "fiscal/books/BookLines.h"

#include <algorithm>
#include <cmath>

BookType bookTypeOf(const BookHolder& holder) {
    return holder.ivaRegime == VatRegime::Reagp ? BookType::IncomeTaxOnly : BookType::Unified;
}

char bookTypeLetter(BookType type) {
    return type == BookType::IncomeTaxOnly ? 'D' : 'T';
}

// Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2 and December gives 11
// / 3 + 1 = 4.
int quarterOf(Day day) {
    const unsigned month = static_cast<unsigned>(std::chrono::year_month_day{day}.month());
    return static_cast<int>((month - 1) / 3 + 1);
}

namespace {

// Series "A" and number "12" give "A-12". With one part missing the other stands alone, without a
// stray hyphen; with both missing the result is empty.
std::string joinedInvoiceId(const BookMovement& movement) {
    if (movement.invoiceSeries.empty())
        return movement.invoiceNumber;
    if (movement.invoiceNumber.empty())
        return movement.invoiceSeries;
    return movement.invoiceSeries + "-" + movement.invoiceNumber;
}

// What every line of a movement repeats (the invoice's common data).
BookLine commonLine(const BookMovement& movement, BookType type) {
    BookLine line;
    line.movement = &movement;
    line.income = movement.type != BookMovementType::Expense;
    line.year = yearOf(movement.date);
    line.quarter = quarterOf(movement.date);
    line.issueDate = movement.date;
    line.nif = movement.otherNif;
    line.name = movement.otherName;
    if (movement.type == BookMovementType::OtherIncome) {
        line.invoiceType = "SF"; // an entry without an invoice to issue (a subsidy, an indemnity)
    } else {
        // The NIF alone decides between the two types, and addExpenseLines later reads "F1" back
        // to decide whether the IVA is deducted.
        line.invoiceType = movement.otherNif.empty() ? "F2" : "F1";
    }
    if (line.income) {
        line.series = movement.invoiceSeries;
        line.number = movement.invoiceNumber;
        // Replaces whatever name the movement gave; other income without a NIF keeps its own.
        if (movement.type == BookMovementType::Sale && movement.otherNif.empty())
            line.name = finalConsumerName;
    } else {
        line.number = joinedInvoiceId(movement);
    }
    // Stays empty in the income-tax-only book. bookRowOf recognises a unified line by this key, so
    // every unified line must have one.
    if (type == BookType::Unified)
        line.operationKey = movement.compensationRate != 0 ? "19" : "01";
    return line;
}

std::string incomeConceptOf(const BookMovement& movement) {
    if (!movement.conceptCode.empty())
        return movement.conceptCode;
    return movement.type == BookMovementType::Sale ? "I01" : "I07";
}

// A sale of 1000 with 12 % compensation gives two lines. In the income-tax-only book they are I01
// with total 1000 and I05 with total 120. In the unified book the first line already shows 120 as
// its IVA amount and 1120 as its total, so the I05 line carries only the computable 120.
void addIncomeLines(const BookMovement& movement, BookType type, std::vector<BookLine>& lines) {
    const double base = roundCents(movement.amount);
    const double compensation = roundCents(movement.compensationAmount);
    const bool compensated = movement.compensationRate != 0;
    const bool hasIva = movement.ivaRate != 0 || movement.ivaAmount != 0;

    BookLine line = commonLine(movement, type);
    line.conceptCode = incomeConceptOf(movement);
    line.computable = base;
    line.base = base;
    line.invoiceTotal = base;
    if (movement.withholdingRate != 0 || movement.withholdingAmount != 0) {
        line.withholdingRate = movement.withholdingRate;
        line.withholdingAmount = roundCents(movement.withholdingAmount);
    }
    if (type == BookType::Unified) {
        // The compensation goes where the IVA would (key 19); a line without either is taxed at 0 %.
        const bool ivaLike = compensated || hasIva || movement.type == BookMovementType::Sale;
        // Only other income with neither compensation nor IVA gets "N1", and its IVA cells stay
        // empty.
        line.qualification = ivaLike ? "S1" : "N1";
        if (ivaLike) {
            line.ivaRate = compensated ? movement.compensationRate : movement.ivaRate;
            line.ivaAmount = compensated ? compensation : roundCents(movement.ivaAmount);
            line.invoiceTotal = roundCents(base + *line.ivaAmount);
        }
    }
    lines.push_back(line);

    if (compensated) {
        BookLine compensationLine = commonLine(movement, type);
        compensationLine.conceptCode = "I05";
        compensationLine.computable = compensation;
        if (type == BookType::IncomeTaxOnly)
            compensationLine.invoiceTotal = compensation; // each line's subtotal adds up to the invoice
        lines.push_back(compensationLine);
    }
}

// An expense of 121 with 21 of IVA has base 100. With a NIF in the unified book it gives one line
// with 21 deductible. Without a NIF, or in the income-tax-only book, a second line puts the 21
// under G25, so the computable amounts add up to 121.
void addExpenseLines(const BookMovement& movement, BookType type, int receptionNumber,
                     std::vector<BookLine>& lines) {
    const double total = roundCents(movement.amount);
    const double iva = roundCents(movement.ivaAmount);
    // Rounded again because subtracting two rounded doubles can leave a tiny binary remainder.
    const double base = roundCents(total - iva);
    const bool hasIva = movement.ivaRate != 0 || iva != 0;

    BookLine line = commonLine(movement, type);
    line.conceptCode = movement.conceptCode;
    line.computable = base;
    line.invoiceTotal = total;
    line.base = base;
    line.receptionNumber = receptionNumber;
    if (hasIva) {
        line.ivaRate = movement.ivaRate;
        line.ivaAmount = iva;
    }
    if (movement.withholdingRate != 0 || movement.withholdingAmount != 0) {
        line.withholdingRate = movement.withholdingRate;
        line.withholdingAmount = roundCents(movement.withholdingAmount);
    }
    // IVA that is not deducted (all of it in REAGP, a simplified invoice's in the general regime) is an
    // expense of its own under G25, so that what was paid is deducted.
    const bool ivaDeducted = type == BookType::Unified && line.invoiceType == "F1";
    // A zero here means IVA that is present but not deductible; an empty value means no IVA or an
    // income-tax-only book.
    if (type == BookType::Unified && hasIva)
        line.deductibleIva = ivaDeducted ? iva : 0.0;
    lines.push_back(line);

    if (iva != 0 && !ivaDeducted) {
        BookLine ivaLine = commonLine(movement, type);
        ivaLine.conceptCode = "G25";
        ivaLine.computable = iva;
        // Both lines come from the same invoice, so they share its reception number.
        ivaLine.receptionNumber = receptionNumber;
        lines.push_back(ivaLine);
    }
}

} // namespace

std::vector<BookLine> bookLinesOf(const BookHolder& holder, const std::vector<BookMovement>& movements,
                                  int year, int lastQuarter) {
    const BookType type = bookTypeOf(holder);
    std::vector<const BookMovement*> inBook;
    for (const BookMovement& movement : movements)
        if (yearOf(movement.date) == year && quarterOf(movement.date) <= lastQuarter)
            inBook.push_back(&movement);
    // The number settles equal dates, and the stable sort keeps the input order if the numbers are
    // equal too.
    std::stable_sort(inBook.begin(), inBook.end(), [](const BookMovement* a, const BookMovement* b) {
        return a->date != b->date ? a->date < b->date : a->number < b->number;
    });

    std::vector<BookLine> lines;
    for (const BookMovement* movement : inBook)
        if (movement->type != BookMovementType::Expense)
            addIncomeLines(*movement, type, lines);
    // Counts from 1 at the start of the year in date order, so asking for a later quarter with the
    // same movements does not renumber the earlier expenses.
    int receptionNumber = 0;
    for (const BookMovement* movement : inBook)
        if (movement->type == BookMovementType::Expense)
            addExpenseLines(*movement, type, ++receptionNumber, lines);
    return lines;
}
