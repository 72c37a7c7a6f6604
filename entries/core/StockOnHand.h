#pragma once

#include <string>
#include <vector>

#include "data/FileText.h"
#include "data/ValueText.h"

class TMemTable;

// What is left of one intake: its PESO less its VENDIDO, as much as the sale step would let be sold.
// `left` is negative when more was sold than brought in (the editing window allows it, and an intake may
// be negative); nothing can be sold from such an intake, so it adds 0 to its product's `left`.
struct IntakeStock {
    Day date;
    FileText product; // the intake's DESC
    double broughtIn = 0;
    double sold = 0;
    double left = 0;
    bool oversold() const { return left < 0; }
};

// What is left of one product over all its intakes, with its unit from the catalogue: `left` is the sum
// of what each intake still allows to sell (an oversold intake counts 0, never against the others).
struct ProductStock {
    FileText product;
    double broughtIn = 0;
    double sold = 0;
    double left = 0;
    bool inCatalogue = false;
    std::string unitName; // "Kilógramos" or "Unidades" (UTF-8) as the intake window says; empty if not in it
};

struct StockOnHand {
    std::vector<IntakeStock> intakes;   // file order
    std::vector<ProductStock> products; // in the order of their first intake
};

// What is left of an intake with PESO `stock` and VENDIDO `sold`, in the 15-digit form the file keeps:
// selling it passes the sale step's stock check; a quantity that would take VENDIDO past PESO by what the
// file can tell apart does not.
double sellableQuantity(double stock, double sold);

// Every intake ("I") of `movements`, only those of `product` when it is not empty (exact name), and the
// totals per product; units by exact name from `catalogue`. An intake without PESO or VENDIDO cannot be
// sold from (the sale step's conversion fails) and counts as nothing left.
StockOnHand stockOnHand(TMemTable& movements, TMemTable& catalogue, const FileText& product = {});
