#include "entries/core/SaleStep.h"

#include "data/Errors.h"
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
    return asStoredInFile(quantity + sold) <= stock;
}

SaleResult recordSale(TMemTable& movements, double quantity, double unitPrice, std::string_view dateText,
                      const std::string& fileName) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    TableTransaction transaction(movements);
    const char separator = movements.Settings().decimalSeparator;
    const auto throughText = [&](const char* fieldName) {
        const FileText text = movements.FieldByName(fieldName).AsString();
        const auto number = parseDecimal(text.bytes(), separator);
        if (!number)
            throw EConvertError(formatMessage(msgInvalidFloat, {text.toUtf8()}));
        return *number;
    };
    const double sold = throughText("VENDIDO");
    const double stock = throughText("PESO");
    if (!saleWithinStock(quantity, sold, stock))
        return SaleResult::ExceedsStock;
    const Day day = entryDate(dateText, movements.Settings());

    const double total = storableNumber(quantity * unitPrice, "PRECIOTOT");
    const double soldAfter = storableNumber(quantity + movements.FieldByName("VENDIDO").AsFloat(), "VENDIDO");
    const double moneyAfter =
        storableNumber(movements.FieldByName("PRECIOTOT").AsFloat() + total, "PRECIOTOT");
    storableNumber(quantity, "VENDIDO");
    storableNumber(unitPrice, "PRECIOUNI");
    movements.Edit();
    const FileText description = movements.FieldByName("DESC").AsString();
    movements.FieldByName("VENDIDO").SetAsFloat(soldAfter);
    movements.FieldByName("PRECIOTOT").SetAsFloat(moneyAfter);
    movements.Post();

    movements.Append();
    movements.FieldByName("FECHA").SetAsDate(day);
    movements.FieldByName("DESC").SetAsString(description);
    movements.FieldByName("TIPO").SetAsString(MovementType::Sale);
    movements.FieldByName("PESO").SetAsString(zeroText);
    movements.FieldByName("VENDIDO").SetAsFloat(quantity);
    movements.FieldByName("PRECIOUNI").SetAsFloat(unitPrice);
    movements.FieldByName("PRECIOTOT").SetAsFloat(total);
    movements.Post();
    SaveTextFile(movements, fileName);
    transaction.commit();
    return SaleResult::Recorded;
}
