/*
 * Computes one quarter's payment figures from the book lines and prints them as text or CSV.
 * quarterFigures sums the lines by concept code, rounds, and derives the boxes from the rounded
 * sums; linesOf then picks labels and order, and quarterText lays them out. The estimation method
 * decides both which boxes are zeroed and which labels appear.
 */
#include "fiscal/books/QuarterFigures.h"

#include <algorithm>

#include "fiscal/books/BookLines.h"
#include "fiscal/core/AmountText.h"

namespace {

bool isOneOf(const std::string& code, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&code](const char* c) { return code == c; });
}

// The length is tested first, which makes the indexing valid for short or empty codes. "B07" and
// "A02" fail.
bool farmingActivity(const std::string& code) {
    return code.size() == 3 && code[0] == 'B' && code[1] == '0' && code[2] >= '1' && code[2] <= '6';
}

struct FigureLine {
    // Never null: quarterText reads its first character to tell whether there is a box.
    const char* box; // empty: no box
    const char* text;
    double amount;
    bool shown = true; // false: a heading line without an amount
};

std::vector<FigureLine> linesOf(const QuarterFigures& f) {
    std::vector<FigureLine> lines;
    if (f.objectiveEstimation) {
        lines.push_back(
            {"", "Estimación objetiva (módulos): pago fraccionado del modelo 131, no del 130", 0, false});
        lines.push_back({"", "Volumen de ingresos del trimestre", f.box08, true});
        lines.push_back({"", "2 % del volumen de ingresos", f.box09, true});
    } else {
        lines.push_back({"[08]", "Volumen de ingresos del trimestre", f.box08, true});
        lines.push_back({"[09]", "2 % del importe de la casilla [08]", f.box09, true});
        lines.push_back(
            {"[10]", "A deducir: retenciones e ingresos a cuenta soportados del trimestre", f.box10, true});
        lines.push_back({"[11]", "Pago fraccionado previo del trimestre", f.box11, true});
    }
    lines.push_back({"", "Compensaciones recibidas (REAGP)", f.compensation, true});
    lines.push_back({"", "Ingresos del trimestre", f.income, true});
    lines.push_back({"", "Gastos del trimestre", f.expenses, true});
    lines.push_back({"", "Diferencia", f.difference, true});
    return lines;
}

} // namespace

QuarterFigures quarterFigures(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                              int quarter) {
    if (!farmingActivity(holder.activityCode))
        throw QuarterNotComputed(
            "La actividad «" + holder.activityCode +
            "» no es agrícola, ganadera, forestal ni pesquera (B01 a B06): su pago fraccionado va en el "
            "apartado I del modelo 130, con los ingresos y gastos desde el 1 de enero, y el programa no lo "
            "calcula.");

    QuarterFigures figures;
    figures.objectiveEstimation = holder.incomeTaxMethod == IncomeTaxMethod::Objective;
    // The quarter is passed as the last one to include, so lines of earlier quarters can come back
    // and are skipped below.
    for (const BookLine& line : bookLinesOf(holder, movements, year, quarter)) {
        if (line.quarter != quarter)
            continue;
        const double computable = line.computable.value_or(0);
        if (!line.income) {
            figures.expenses += computable;
            continue;
        }
        // An I05 line is added here and again to compensation below. That second sum is shown
        // apart and must not be added to income, which already contains it.
        if (isOneOf(line.conceptCode, {"I01", "I02", "I03", "I04", "I05", "I06", "I07", "I08", "I09"}))
            figures.box08 += computable;
        if (isOneOf(line.conceptCode, {"I01", "I02", "I07"}))
            figures.box10 += line.withholdingAmount.value_or(0);
        if (line.conceptCode == "I05")
            figures.compensation += computable;
    }
    figures.box08 = roundCents(figures.box08);
    // Neither the 2 % nor the withholdings may be negative; the payment may.
    figures.box09 = std::max(0.0, roundCents(figures.box08 * 0.02));
    figures.box10 = std::max(0.0, roundCents(figures.box10));
    figures.box11 = roundCents(figures.box09 - figures.box10);
    figures.compensation = roundCents(figures.compensation);
    figures.income = figures.box08;
    figures.expenses = roundCents(figures.expenses);
    figures.difference = roundCents(figures.income - figures.expenses);
    // Done last, since box 11 was derived from box 10 above. Box 09 stays because linesOf shows it
    // for this method too.
    if (figures.objectiveEstimation)
        figures.box10 = figures.box11 = 0;
    return figures;
}

std::string quarterText(const QuarterFigures& figures, bool csv) {
    std::string text = csv ? "casilla;concepto;importe\n" : "";
    for (const FigureLine& line : linesOf(figures)) {
        // Each CSV line keeps three fields: a heading line ends with an empty amount and a line
        // without a box starts with an empty one. The labels contain no semicolon, so nothing is
        // quoted.
        if (csv) {
            text += std::string(line.box) + ";" + line.text + ";" +
                    (line.shown ? csvAmountText(line.amount) : "");
        } else {
            text += *line.box ? std::string(line.box) + " " : "";
            text += line.text;
            if (line.shown)
                text += ": " + amountText(line.amount);
        }
        text += "\n";
    }
    return text;
}
