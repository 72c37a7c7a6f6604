#pragma once

#include <span>
#include <string_view>

// The codes of the tax agency's record books that the program offers, with their Spanish names.
struct TaxCode {
    std::string_view code;
    std::string_view name; // UTF-8
};

namespace FiscalCodes {

// Income concepts I01-I09 (validation 10 of the income sheet).
std::span<const TaxCode> incomeConcepts();
// Expense concepts G01-G46 and the grouped codes GY4 and GY8 (validation 11 of the expenses sheet).
std::span<const TaxCode> expenseConcepts();
// The activities a farm's books may name (validation 16 of the income sheet, 17 of the expenses sheet):
// the B types, not subject to the IAE, and A02, independent livestock, which is.
std::span<const TaxCode> activities();
// Whether the activity is one of the IAE's (code A) and so needs its group or heading.
bool activityNeedsHeading(std::string_view activity);

const TaxCode* findIncomeConcept(std::string_view code);
const TaxCode* findExpenseConcept(std::string_view code);
const TaxCode* findActivity(std::string_view code);

} // namespace FiscalCodes
