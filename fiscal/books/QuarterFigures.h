#pragma once

#include <string>
#include <vector>

#include "data/Errors.h"
#include "fiscal/books/BookInputs.h"

// Asked for figures the program does not compute for this holder (an activity outside farming's section).
class QuarterNotComputed : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// A quarter's figures from the book lines of that quarter alone (not from January). Boxes of modelo 130
// section II as the agency maps the books onto them: [08] income I01..I09 (compensation I05 included),
// [09] 2 % of [08], [10] withholdings on I01, I02 and I07 lines, [11] = [09] - [10]. Amounts in euros,
// rounded to the cent.
struct QuarterFigures {
    bool objectiveEstimation = false; // then the payment is modelo 131's: [08] and [09] only, no boxes
    double box08 = 0;
    double box09 = 0;
    double box10 = 0;
    double box11 = 0;
    double compensation = 0; // I05 lines
    double income = 0;
    double expenses = 0;
    double difference = 0;
};

// Throws QuarterNotComputed for an activity other than B01..B06 (independent livestock, A02, belongs to
// section I, computed from January with expenses).
QuarterFigures quarterFigures(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                              int quarter);

// The figures as the command shows them: one line each, the box first in brackets, the amount last in
// Spanish form ("[08] Volumen de ingresos del trimestre: 2.560,00"); with `csv`, "box;text;amount"
// lines under a header, amounts without grouping.
std::string quarterText(const QuarterFigures& figures, bool csv);
