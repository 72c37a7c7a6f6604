/*
 * Lists a year's fiscal lines, or one quarter's, as a text table with a column of remarks. The
 * movements are loaded into a table and turned into rows, which are joined with the stored details
 * into fiscal lines; the helpers above the command format the invoice and tax cells. Notices about
 * missing tax ids and undated movements follow the table, and the undated notice is printed even
 * when there are no lines.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "cli/TextColumns.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"

namespace {

// Also the message of the usage errors thrown here, whatever the mistake was.
constexpr const char* usage = "apuntes AÑO [--trimestre 1T|2T|3T|4T]";

int quarterOf(const std::string& text) {
    // Either case of the letter will do: "3T" and "3t" both give 3.
    if (text.size() == 2 && text[0] >= '1' && text[0] <= '4' && (text[1] == 'T' || text[1] == 't'))
        return text[0] - '0';
    throw UsageError(usage);
}

std::string invoiceText(const FiscalDetail& detail) {
    const std::string number = detail.number.toUtf8();
    // Series "A" with number "12" reads "A/12"; without a series the number stands alone.
    return detail.series.empty() ? number : detail.series.toUtf8() + "/" + number;
}

std::string taxesText(const FiscalLine& line) {
    std::string text;
    if (line.detail.compensationRate)
        text += "comp. " + rateText(*line.detail.compensationRate) + " % " +
                amountText(line.figures.compensation);
    if (line.detail.vatRate)
        text += "IVA " + rateText(*line.detail.vatRate) + " % " + amountText(line.figures.vat);
    // The separator is added only when something precedes it, so a line with withholding alone
    // starts at "ret.".
    if (line.detail.withholdingRate)
        text += std::string(text.empty() ? "" : "; ") + "ret. " + rateText(*line.detail.withholdingRate) +
                " % " + amountText(line.figures.withholding);
    return text;
}

} // namespace

// The year's sales, other income and expenses with their fiscal details; what is missing is marked.
int runApuntes(CommandContext& context) {
    const auto& args = context.args;
    // Only one argument, or three with --trimestre in the middle, fit the call; this also makes
    // args[2] valid below.
    if (args.empty() || (args.size() != 1 && args.size() != 3) ||
        (args.size() == 3 && args[1] != "--trimestre"))
        throw UsageError(usage);
    const auto year = parseInt32(args[0]);
    if (!year || *year < 1 || *year > 9999)
        throw UsageError(usage);
    // Stays empty without --trimestre, which asks for the whole year.
    std::optional<int> quarter;
    if (args.size() == 3)
        quarter = quarterOf(args[2]);

    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    const std::vector<MovementRow> rows = movementRows(movements);
    const std::vector<FiscalLine> lines = fiscalLines(rows, loadDetails("."), *year, quarter);
    // Taken from all the rows, not from the selected lines: a movement without a date cannot be
    // placed in a year.
    const std::string undated = undatedLinesNotice(rows);
    if (lines.empty()) {
        context.out << "No hay ventas, otros ingresos ni gastos en " << args[0]
                    << (quarter ? " " + args[2] : std::string()) << ".\n";
        if (!undated.empty())
            context.out << undated << "\n";
        return exitOk;
    }
    // One flag per column, in the order of the headings; the true ones are the number and the
    // amount. Each row added must keep the same eleven cells.
    TextColumns table({true, false, false, false, true, false, false, false, false, false, false});
    table.add({"N", "Fecha", "Tipo", "Descripción", "Importe", "NIF", "Nombre", "Factura", "Concepto",
               "Compensación/IVA, retención", ""});
    int missing = 0;
    for (const FiscalLine& line : lines) {
        std::string marks;
        if (line.missingTaxId) {
            // First mark of the line, so it needs no separator; the later ones put "; " before
            // themselves when marks already holds text.
            marks = "falta NIF";
            ++missing;
        }
        if (!line.figures.conceptGiven)
            marks += std::string(marks.empty() ? "" : "; ") + "concepto por defecto";
        // A tax id without a stored detail was not entered for this movement, so the line says
        // that it is a suggestion.
        if (!line.hasDetail && !line.detail.taxId.empty())
            marks += std::string(marks.empty() ? "" : "; ") + "sugerido por la descripción";
        table.add({std::to_string(line.row.number), formatDate(line.row.date), line.row.type,
                   line.row.description.toUtf8(), amountText(line.row.amount),
                   line.detail.taxId.empty() ? "-" : line.detail.taxId, line.detail.name.toUtf8(),
                   invoiceText(line.detail), line.figures.conceptCode, taxesText(line), marks});
    }
    context.out << table.text();
    if (missing > 0)
        context.out << "\n" << missing << (missing == 1 ? " apunte sin NIF.\n" : " apuntes sin NIF.\n");
    // The blank line before the closing notices is printed once: the missing count has already put
    // it there when it is above zero.
    if (!undated.empty())
        context.out << (missing > 0 ? "" : "\n") << undated << "\n";
    return exitOk;
}
