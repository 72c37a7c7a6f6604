/*
 * Works out the figures the books use from a detail and its movement. An amount given by hand wins
 * over its rate, and with neither the tax is zero. For an expense the base is extracted from the
 * total paid; for other types the movement's amount is itself the base.
 */
#include "fiscal/core/FiscalDetail.h"

#include <cmath>

#include "data/RecordLayouts.h"

double roundCents(double value) {
    return std::round(value * 100.0) / 100.0;
}

std::string defaultConcept(const std::string& type) {
    if (type == MovementType::Sale)
        return "I01";
    if (type == MovementType::OtherIncome)
        return "I07";
    return "G03";
}

namespace {

double share(double base, std::optional<double> rate) {
    return rate ? roundCents(base * *rate / 100.0) : 0.0;
}

} // namespace

DetailFigures figuresOf(const FiscalDetail& detail, const MovementRow& movement) {
    DetailFigures figures;
    figures.conceptGiven = !detail.conceptCode.empty();
    figures.conceptCode = figures.conceptGiven ? detail.conceptCode : defaultConcept(movement.type);
    const double amount = roundCents(movement.amount);
    if (movement.type == MovementType::Expense) {
        // What was paid holds the IVA: 121,00 at 21 % is a base of 100,00 and 21,00 of IVA.
        if (detail.vat)
            figures.base = roundCents(amount - *detail.vat);
        else if (detail.vatRate)
            figures.base = roundCents(amount / (1.0 + *detail.vatRate / 100.0));
        else
            figures.base = amount;
        // The IVA is what the base leaves over, so the two add up to the amount paid: 100,00 at 21
        // % splits into 82,64 and 17,36, while 21 % of 82,64 would round to 17,35.
        figures.vat = roundCents(amount - figures.base);
    } else {
        figures.base = amount;
        figures.vat = detail.vat ? *detail.vat : share(amount, detail.vatRate);
        figures.compensation =
            detail.compensation ? *detail.compensation : share(amount, detail.compensationRate);
    }
    figures.withholding =
        detail.withholding ? *detail.withholding : share(figures.base, detail.withholdingRate);
    return figures;
}
