#pragma once

#include <optional>
#include <string>

#include "data/FileText.h"
#include "fiscal/core/MovementSource.h"

// The fiscal details of one sale (V), other income (O) or expense (G). An empty part means its default:
// no concept is the type's default concept, no NIF is "no NIF" (the books then say so), and an amount
// left out follows from its rate and the movement's amount.
struct FiscalDetail {
    MovementKey movement; // the seven values of the movement described
    int ordinal = 1;      // its place among movements with the same seven values, in file order
    std::string taxId;    // the other party's NIF, checked
    FileText name;        // the other party's name, at most 40 characters
    FileText series;      // the invoice's series and number, at most 20 characters each
    FileText number;
    std::string conceptCode;                // I01..I09 for income, G.. for expenses; empty: the default
    std::optional<double> compensationRate; // REAGP: 12 or 10,5 on a sale
    std::optional<double> compensation;
    std::optional<double> vatRate; // general regime on income; any expense with IVA
    std::optional<double> vat;
    std::optional<double> withholdingRate;
    std::optional<double> withholding;

    bool operator==(const FiscalDetail&) const = default;
};

// The concept a movement of `type` has when none is given: a sale I01, other income I07, an expense G03
// (other operating consumption: seed, feed, fuel and the like, the bulk of a farm's expenses).
std::string defaultConcept(const std::string& type);

// The figures of a detail for its movement, in cents: every amount left out computed from its rate.
// A sale's or income's movement amount is the base; an expense's amount was paid with its IVA.
struct DetailFigures {
    std::string conceptCode;
    bool conceptGiven = false;
    double base = 0;
    double vat = 0;
    double compensation = 0;
    double withholding = 0;
};
DetailFigures figuresOf(const FiscalDetail& detail, const MovementRow& movement);

// Rounds to whole cents, halves away from zero.
double roundCents(double value);
