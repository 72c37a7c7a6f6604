/*
 * Records a sale as two changes to one table: the current intake gains the quantity and money
 * sold, and a new sale record is appended. recordSale checks the file, the stock, the date and the
 * numbers before the first edit, then posts both records and saves. The transaction is committed
 * only after the save, because an intake updated without its sale, or the reverse, would leave the
 * stock and the money in disagreement.
 */
#include "entries/core/SaleStep.h"

#include "data/Errors.h"
#include "data/MovementRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"
#include "data/TableTransaction.h"
#include "entries/core/EntryDate.h"
#include "entries/core/MovementFile.h"
#include "entries/core/StoredNumbers.h"

// Compared as the file will keep the new VENDIDO, so that selling 0,1 and then 0,2 of 0,3 is all of it.
bool saleWithinStock(double quantity, double sold, double stock) {
    // As doubles, 0.1 + 0.2 is 0.30000000000000004, which is above 0.3; at 15 digits it is 0.3 and
    // fits.
    return asStoredInFile(quantity + sold) <= stock;
}

SaleResult recordSale(TMemTable& movements, double quantity, double unitPrice, std::string_view dateText,
                      const std::string& fileName, CopyKeeper& keeper) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    TableTransaction transaction(movements);
    const MovementFields fields(movements);
    const char separator = movements.Settings().decimalSeparator;
    const auto throughText = [&](MovementColumn column) {
        const FileText text = fields.field(column).AsString();
        const auto number = parseDecimal(text.bytes(), separator);
        if (!number)
            throw EConvertError(formatMessage(msgInvalidFloat, {text.toUtf8()}));
        return *number;
    };
    const double sold = throughText(MovementColumn::Vendido);
    const double stock = throughText(MovementColumn::Peso);
    if (!saleWithinStock(quantity, sold, stock))
        return SaleResult::ExceedsStock;
    const Day day = entryDate(dateText, movements.Settings());

    MovementRecord intake = fields.read();
    // All results are worked out before Edit, so an overflow is refused while the intake is
    // untouched. Selling 2 at 1.5 adds 2 to its Vendido and 3 to its PrecioTot.
    const double total = storableNumber(quantity * unitPrice, fieldNameOf(MovementColumn::PrecioTot));
    const double soldAfter =
        storableNumber(quantity + intake.vendido.value_or(0), fieldNameOf(MovementColumn::Vendido));
    const double moneyAfter =
        storableNumber(intake.precioTot.value_or(0) + total, fieldNameOf(MovementColumn::PrecioTot));
    storableNumber(quantity, fieldNameOf(MovementColumn::Vendido));
    storableNumber(unitPrice, fieldNameOf(MovementColumn::PrecioUni));
    // Taken from the intake now, because after Append the fields refer to the new record.
    const FileText description = intake.description.value_or(FileText());
    movements.Edit();
    intake.vendido = soldAfter;
    intake.precioTot = moneyAfter;
    fields.write(intake);
    movements.Post();

    movements.Append();
    fields.write({day, FileText(MovementType::Sale), description, 0.0, quantity, unitPrice, total});
    movements.Post();
    SaveTextFile(movements, fileName, keeper);
    transaction.commit();
    return SaleResult::Recorded;
}
