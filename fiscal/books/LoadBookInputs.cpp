/*
 * Gathers what the books are built from: the holder, and the movements joined with their stored
 * fiscal details. Movements and details are loaded separately, tied by index, and merged row by
 * row into BookMovement values. Undated rows are collected during that pass and refused together
 * at the end, so a caller gets either complete inputs or an exception.
 */
#include "fiscal/books/LoadBookInputs.h"

#include <optional>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "fiscal/books/BookChecks.h"
#include "fiscal/books/BookMessages.h"
#include "fiscal/core/FiscalDetail.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/Holder.h"
#include "fiscal/core/MovementSource.h"
#include "fiscal/core/MovementTies.h"

namespace {

BookHolder bookHolderOf(const std::optional<Holder>& holder) {
    BookHolder book;
    if (!holder)
        return book;
    book.nif = holder->taxId;
    book.name = holder->name.toUtf8();
    book.activityCode = holder->activity;
    book.iaeHeading = holder->heading;
    book.ivaRegime = holder->vat;
    book.incomeTaxMethod = holder->incomeTax;
    return book;
}

// Anything that is neither a sale nor other income counts as an expense, so rows must pass
// takesDetails before they get here.
BookMovementType bookTypeOf(const std::string& type) {
    if (type == MovementType::Sale)
        return BookMovementType::Sale;
    if (type == MovementType::OtherIncome)
        return BookMovementType::OtherIncome;
    return BookMovementType::Expense;
}

// Amounts come from figuresOf, which sees both the detail and the row, while rates are copied from
// the detail and an absent one becomes 0. A movement can therefore carry an amount beside a rate
// of 0.
BookMovement bookMovementOf(const MovementRow& row, const FiscalDetail& detail) {
    const DetailFigures figures = figuresOf(detail, row);
    BookMovement movement;
    movement.number = row.number;
    movement.date = row.date;
    movement.type = bookTypeOf(row.type);
    movement.description = row.description.toUtf8();
    movement.amount = row.amount;
    movement.otherNif = detail.taxId;
    movement.otherName = detail.name.toUtf8();
    movement.invoiceSeries = detail.series.toUtf8();
    movement.invoiceNumber = detail.number.toUtf8();
    movement.conceptCode = figures.conceptCode;
    movement.compensationRate = detail.compensationRate.value_or(0);
    movement.compensationAmount = figures.compensation;
    movement.ivaRate = detail.vatRate.value_or(0);
    movement.ivaAmount = figures.vat;
    movement.withholdingRate = detail.withholdingRate.value_or(0);
    movement.withholdingAmount = figures.withholding;
    return movement;
}

} // namespace

BookInputs loadBookInputs(const std::string& folder) {
    BookInputs inputs;
    inputs.holder = bookHolderOf(loadHolder(folder));

    TMemTable table("TablaMovimientos");
    loadMovementTable(table, folder);
    const std::vector<MovementRow> rows = movementRows(table);
    const std::vector<FiscalDetail> details = loadDetails(folder);
    const std::vector<int> ties = tieDetails(details, rows);
    // Turns the ties round, from detail-to-row into row-to-detail. With three rows and ties {2,
    // -1, 0}, row 0 gets detail 2, row 1 none and row 2 detail 0. The pointers refer into
    // `details`, which must outlive them unchanged.
    std::vector<const FiscalDetail*> detailOfRow(rows.size(), nullptr);
    for (std::size_t i = 0; i < ties.size(); ++i)
        if (ties[i] >= 0)
            detailOfRow[static_cast<std::size_t>(ties[i])] = &details[i];

    // Stands in for rows without a stored detail, so they go through the same conversion.
    const FiscalDetail none;
    std::string undated;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MovementRow& row = rows[i];
        if (!takesDetails(row.type))
            continue;
        // An undated movement has no exercise: leaving it out would give books short of it in silence.
        if (!row.dated)
            undated += "\n  - N " + std::to_string(row.number) + ", " + row.description.toUtf8();
        else
            inputs.movements.push_back(bookMovementOf(row, detailOfRow[i] ? *detailOfRow[i] : none));
    }
    if (!undated.empty())
        throw BookRefused(book_messages::undatedMovements + undated);
    return inputs;
}
