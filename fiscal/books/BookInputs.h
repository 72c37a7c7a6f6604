#pragma once

#include <string>
#include <vector>

#include "data/ValueText.h"
#include "fiscal/core/Holder.h"

// What the tax books are written from, as plain values: who keeps the books and each sale, other income
// and expense with its fiscal details. Texts are UTF-8, as the messages that quote them.

struct BookHolder {
    std::string nif;
    std::string name;         // "APELLIDOS, NOMBRE"
    std::string activityCode; // letter and type: "B01" agricultural ... "B06", "A01" ... "A05"
    std::string iaeHeading;   // group or heading of the IAE, up to four characters; empty for B codes
    VatRegime ivaRegime = VatRegime::Reagp;
    IncomeTaxMethod incomeTaxMethod = IncomeTaxMethod::Direct;
};

enum class BookMovementType {
    Sale,        // "V": its amount is the base; compensation or IVA is paid on top
    OtherIncome, // "O"
    Expense,     // "G": its amount is what was paid, IVA included
};

// A movement of the books. Rates are percentages (12 for 12 %); 0 means none. Amounts are in euros.
struct BookMovement {
    int number = 0; // N: its place in the movement file, 1 for the first
    Day date{};
    BookMovementType type = BookMovementType::Sale;
    std::string description;
    double amount = 0;

    std::string otherNif; // empty: none given
    std::string otherName;
    std::string invoiceSeries;
    std::string invoiceNumber;
    std::string conceptCode; // I01..I09 for income, G01..G46 and the grouped codes for expenses

    double compensationRate = 0; // REAGP: 12 or 10,5
    double compensationAmount = 0;
    double ivaRate = 0;
    double ivaAmount = 0;
    double withholdingRate = 0;
    double withholdingAmount = 0;
};

// What the books and the quarter are computed from: the holder and the sales, other income and expenses
// of the movement file with their fiscal details.
struct BookInputs {
    BookHolder holder;
    std::vector<BookMovement> movements;
};
