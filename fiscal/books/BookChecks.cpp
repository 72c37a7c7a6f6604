/*
 * Checks the holder and the movements of one year, up to a given quarter, before they go into a
 * tax book. checkBook sends the holder through checkHolder and each selected movement through
 * faultsOf, which returns its faults as texts. Problems gathers them all and throws a single
 * BookRefused at the end, so the user can mend them in one go. Nothing is corrected or returned:
 * coming back without an exception means that no fault was found.
 */
#include "fiscal/books/BookChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "data/Windows1252.h"
#include "fiscal/books/BookLines.h"
#include "fiscal/books/BookMessages.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/core/TaxId.h"

namespace bm = book_messages;

namespace {

// Compares with the ASCII digits directly, since std::isdigit is undefined for a negative char,
// which a byte of accented text can be.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Allows one cent of difference for rounding. The extra 0.001 absorbs binary error: 21.00 against
// 21.01 passes, 21.00 against 21.02 does not.
bool sameCents(double a, double b) {
    return std::fabs(roundCents(a) - roundCents(b)) <= 0.011;
}

// Decimal(12,2): ten digits before the comma.
bool fitsAmount(double amount) {
    return std::fabs(roundCents(amount)) <= 9999999999.99;
}
// Decimal(4,2): two digits before the comma.
bool fitsRate(double rate) {
    // 99.99 passes, while 100 and any negative rate fail.
    return rate >= 0 && rate < 100;
}

Day dayOf(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
}

// The IVA rates the books admit on a day (validation 39 of income, 38 of expenses).
bool ivaRateAdmitted(double rate, Day date, const std::string& otherNif) {
    // Rates are doubles, so they are compared with a tiny tolerance; 7.5 is still distinct from 7
    // and 8.
    const auto is = [rate](double admitted) { return std::fabs(rate - admitted) < 1e-9; };
    if (is(21) || is(10) || is(4))
        return true;
    // Judged by the year alone, so these rates pass on any day of 2012 and on none of 2013.
    if (yearOf(date) <= 2012 && (is(7) || is(8) || is(16) || is(18)))
        return true;
    // Both end days are included, here and in the periods below.
    if (is(5))
        return date >= dayOf(2022, 7, 1) && date <= dayOf(2024, 9, 30);
    if (is(2) || is(7.5))
        return date >= dayOf(2024, 10, 1) && date <= dayOf(2024, 12, 31);
    // Zero depends on the other party. From 1 April 2022 it passes without an end date when the
    // NIF starts with R, G, Q, N or W; for the rest, an empty NIF included, it stops after 30
    // September 2024. On 1 December 2024 a NIF starting with Q passes and one starting with B does
    // not.
    if (is(0)) {
        const bool publicBody =
            !otherNif.empty() && std::string_view("RGQNW").find(otherNif[0]) != std::string_view::npos;
        return (publicBody && date >= dayOf(2022, 4, 1)) ||
               (date >= dayOf(2022, 4, 1) && date <= dayOf(2024, 9, 30));
    }
    return false;
}

// Accepts I01 to I09; I00 and I10 fail. The length is tested first, so the indexes are within the
// text.
bool isIncomeConcept(const std::string& conceptCode) {
    return conceptCode.size() == 3 && conceptCode[0] == 'I' && conceptCode[1] == '0' &&
           conceptCode[2] >= '1' && conceptCode[2] <= '9';
}

// The expense concepts of the books: G01 to G46 but G21, and the grouped GY4 and GY8.
bool isExpenseConcept(const std::string& conceptCode) {
    if (conceptCode == "GY4" || conceptCode == "GY8")
        return true;
    if (conceptCode.size() != 3 || conceptCode[0] != 'G' || !isDigit(conceptCode[1]) ||
        !isDigit(conceptCode[2]))
        return false;
    // "G46" gives 4 * 10 + 6 = 46 and passes; "G00" gives 0 and fails.
    const int number = (conceptCode[1] - '0') * 10 + (conceptCode[2] - '0');
    return number >= 1 && number <= 46 && number != 21;
}

// Collects faults in the order they are added and turns them into one exception, instead of
// stopping at the first.
class Problems {
public:
    void add(const std::string& who, const std::string& what) {
        // The full stop is added here, so the texts passed in come without one.
        lines_.push_back("  - " + who + ": " + what + ".");
    }
    void throwIfAny() const {
        if (lines_.empty())
            return;
        std::string message = bm::refusedHeader;
        for (const std::string& line : lines_)
            message += "\n" + line;
        throw BookRefused(message);
    }

private:
    std::vector<std::string> lines_;
};

// Admits the activity codes A01 to A05 and B01 to B06. A heading is required only with a known A
// code; with an unknown code only the code is reported, since whether a heading is needed cannot
// be told.
void checkHolder(const BookHolder& holder, Problems& problems) {
    const std::string who = bm::holderPrefix;
    if (!hasNifForm(holder.nif))
        problems.add(who, formatMessage(bm::holderNif, {holder.nif}));
    if (holder.name.empty() || holder.name.find('/') != std::string::npos)
        problems.add(who, bm::holderName);
    const std::string& code = holder.activityCode;
    const bool codeKnown = code.size() == 3 && code[1] == '0' &&
                           ((code[0] == 'A' && code[2] >= '1' && code[2] <= '5') ||
                            (code[0] == 'B' && code[2] >= '1' && code[2] <= '6'));
    if (!codeKnown)
        problems.add(who, formatMessage(bm::holderActivity, {code}));
    else if (code[0] == 'A' && holder.iaeHeading.empty())
        problems.add(who, formatMessage(bm::holderHeading, {holder.iaeHeading, bm::headingMissing}));
    // Stands outside the chain above, so an overlong heading is reported whatever the activity
    // code.
    if (utf8Characters(holder.iaeHeading) > 4)
        problems.add(who, formatMessage(bm::holderHeading, {holder.iaeHeading, bm::headingTooLong}));
}

// Counts characters and not bytes: in UTF-8 an accented letter takes two bytes, and size() would
// refuse names that fit.
void checkLength(const std::string& text, std::size_t longest, const char* what,
                 std::vector<std::string>& faults) {
    if (utf8Characters(text) > longest)
        faults.push_back(formatMessage(bm::tooLong, {what, std::to_string(longest)}));
}

// Returns the faults of one movement, empty when there are none. The checks of dates, texts and
// concepts are independent and add up; those that calculate with amounts run only if all the
// figures are usable.
std::vector<std::string> faultsOf(const BookMovement& m, const BookHolder& holder, BookType type, Day today) {
    std::vector<std::string> faults;
    const bool income = m.type != BookMovementType::Expense;
    const std::string sheet = income ? "ingresos" : "gastos";
    const bool sale = m.type == BookMovementType::Sale;

    // A movement dated today passes; the first one refused is tomorrow's.
    if (m.date > today)
        faults.push_back(formatMessage(bm::futureDate, {income ? "1 de ingresos" : "25 de gastos"}));
    // An empty NIF is no fault of form. Whether it may be missing depends on the total, which is
    // checked at the end.
    if (!m.otherNif.empty() && !hasNifForm(m.otherNif))
        faults.push_back(formatMessage(bm::otherNif, {m.otherNif, sheet}));

    checkLength(m.otherName, 40, "el nombre de la otra parte", faults);
    if (income) {
        checkLength(m.invoiceSeries, 20, "la serie de la factura", faults);
        checkLength(m.invoiceNumber, 20, "el número de la factura", faults);
    } else {
        // An expense has series and number measured together, with one more character between them
        // when both are present: 20 and 19 make 40 and fit, 20 and 20 make 41 and do not.
        const std::size_t joined = utf8Characters(m.invoiceSeries) + utf8Characters(m.invoiceNumber) +
                                   (!m.invoiceSeries.empty() && !m.invoiceNumber.empty() ? 1 : 0);
        if (joined > 40)
            faults.push_back(formatMessage(bm::tooLong, {"la serie y el número de la factura", "40"}));
    }

    if (income) {
        // Income may go without a concept, while an expense without one is refused below.
        if (!m.conceptCode.empty() && !isIncomeConcept(m.conceptCode))
            faults.push_back(formatMessage(bm::incomeConcept, {m.conceptCode}));
    } else if (m.conceptCode.empty()) {
        faults.emplace_back(bm::expenseConceptMissing);
    } else if (!isExpenseConcept(m.conceptCode)) {
        faults.push_back(formatMessage(bm::expenseConcept, {m.conceptCode}));
    } else if (m.conceptCode == "G06" && m.date > dayOf(2024, 3, 31)) {
        faults.emplace_back(bm::g06Ended);
    }

    const std::array<std::pair<double, const char*>, 4> amounts{{{m.amount, "el importe"},
                                                                 {m.ivaAmount, "la cuota de IVA"},
                                                                 {m.compensationAmount, "la compensación"},
                                                                 {m.withholdingAmount, "la retención"}}};
    // Cleared by any amount or rate that is infinite, not a number or out of range. The loops go
    // on after a fault, so each bad figure gets its own message.
    bool amountsFit = true;
    for (const auto& [amount, what] : amounts)
        if (!std::isfinite(amount) || !fitsAmount(amount)) {
            faults.push_back(formatMessage(bm::amountTooLarge, {what}));
            amountsFit = false;
        }
    const std::array<std::pair<double, const char*>, 2> rates{
        {{m.ivaRate, "el tipo de IVA"}, {m.withholdingRate, "el tipo de retención"}}};
    for (const auto& [rate, what] : rates)
        if (!std::isfinite(rate) || !fitsRate(rate)) {
            faults.push_back(formatMessage(bm::rateTooLarge, {what}));
            amountsFit = false;
        }
    // The comparisons below would mean nothing with such figures and would only add misleading
    // faults.
    if (!amountsFit)
        return faults;

    // Either the rate or the amount is enough, so an amount entered without its rate is still
    // checked.
    const bool compensated = m.compensationRate != 0 || m.compensationAmount != 0;
    const bool hasIva = m.ivaRate != 0 || m.ivaAmount != 0;
    // Sales and other income hold the amount without IVA, the remaining types with it. An expense
    // of 121.00 with 21.00 of IVA has a base of 100.00, and 21 % of that gives the 21.00 back.
    const double base = sale || m.type == BookMovementType::OtherIncome ? roundCents(m.amount)
                                                                        : roundCents(m.amount - m.ivaAmount);
    if (compensated && !sale) {
        faults.emplace_back(bm::compensationNotSale);
    } else if (compensated && hasIva) {
        faults.emplace_back(bm::compensationAndIva);
    } else if (compensated) {
        // Exact comparison works because 12 and 10.5 have exact binary forms. The amount is
        // compared only once the rate is admitted: a base of 200.00 at 10.5 % calls for 21.00.
        if (m.compensationRate != 12 && m.compensationRate != 10.5)
            faults.push_back(formatMessage(bm::compensationRate, {rateText(m.compensationRate)}));
        else if (!sameCents(m.compensationAmount, base * m.compensationRate / 100))
            faults.push_back(
                formatMessage(bm::compensationAmount, {amountText(m.compensationAmount),
                                                       rateText(m.compensationRate), amountText(base)}));
    }
    if (sale && hasIva && holder.ivaRegime == VatRegime::Reagp)
        faults.emplace_back(bm::reagpSaleIva);

    // The IVA of an expense is written in both books; that of income only in the unified one, where a
    // sale without IVA or compensation is a sale at 0 %.
    const bool ivaWritten = !compensated && (income ? type == BookType::Unified && (hasIva || sale) : hasIva);
    if (ivaWritten) {
        const std::string validation = income ? "39 de ingresos" : "38 de gastos";
        // A sale without IVA in the unified book arrives here with rate 0 and must pass as such:
        // dated in 2025 with a NIF starting with B, it is refused. The amount is compared only for
        // an admitted rate, so a wrong rate does not bring a second message.
        if (!ivaRateAdmitted(m.ivaRate, m.date, m.otherNif))
            faults.push_back(
                formatMessage(bm::ivaRate, {rateText(m.ivaRate), formatDate(m.date), validation}));
        else if (!sameCents(m.ivaAmount, base * m.ivaRate / 100))
            faults.push_back(
                formatMessage(bm::ivaAmount, {amountText(m.ivaAmount), rateText(m.ivaRate), amountText(base),
                                              income ? "21 de ingresos" : "33 de gastos"}));
    }

    if (m.otherNif.empty() && m.type != BookMovementType::OtherIncome) {
        // The total includes the taxes: a sale of 100.00 with 21.00 of IVA counts as 121.00, while
        // an expense already holds them in its amount. The withholding is not subtracted. A total
        // equal to the limit still needs no NIF.
        const double total = sale ? base + m.ivaAmount + m.compensationAmount : m.amount;
        if (roundCents(total) > simplifiedInvoiceLimit)
            faults.push_back(formatMessage(bm::missingNif, {sale ? "del destinatario" : "del expedidor",
                                                            sale ? "34 de ingresos" : "27 de gastos"}));
    }
    return faults;
}

} // namespace

// Throws at once for a year before 1900, without looking at anything else; all other faults are
// gathered first. The quarters add up, so a lastQuarter of 2 takes January to June. Movements
// outside that period are not checked and cannot hold the book back.
void checkBook(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
               int lastQuarter, Day today) {
    if (year < 1900)
        throw BookRefused(formatMessage(bm::yearBefore1900, {std::to_string(year)}));
    Problems problems;
    checkHolder(holder, problems);
    const BookType type = bookTypeOf(holder);
    // Holds pointers, so the sort neither copies the movements nor disturbs the caller's order.
    // They stay valid because the vector is not changed during the call.
    std::vector<const BookMovement*> inBook;
    for (const BookMovement& movement : movements)
        if (yearOf(movement.date) == year && quarterOf(movement.date) <= lastQuarter)
            inBook.push_back(&movement);
    // Puts the messages in order of movement number; being stable, it leaves movements with the
    // same number in the order they came in.
    std::stable_sort(inBook.begin(), inBook.end(),
                     [](const BookMovement* a, const BookMovement* b) { return a->number < b->number; });
    for (const BookMovement* movement : inBook) {
        // Number, date and description together let the user find the movement; each of its faults
        // repeats them on a line of its own.
        const std::string who = "N " + std::to_string(movement->number) + ", " + formatDate(movement->date) +
                                ", " + movement->description;
        for (const std::string& fault : faultsOf(*movement, holder, type, today))
            problems.add(who, fault);
    }
    problems.throwIfAny();
}
