#include "entries/core/NewMovement.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "data/TableTransaction.h"
#include "entries/core/EntryDate.h"
#include "entries/core/MovementFile.h"
#include "entries/core/StoredNumbers.h"

NewMovement::NewMovement(TMemTable& movements, std::string_view dateText, const FileText& typeCode)
    : movements_(movements) {
    movements_.Append();
    try {
        movements_.FieldByName("FECHA").SetAsDate(entryDate(dateText, movements_.Settings()));
        movements_.FieldByName("TIPO").SetAsString(typeCode);
    } catch (...) {
        movements_.Cancel();
        throw;
    }
}

NewMovement::~NewMovement() {
    if (!posted_)
        movements_.Cancel();
}

void NewMovement::post() {
    movements_.Post();
    posted_ = true;
}

void recordMovement(TMemTable& movements, std::string_view dateText, const FileText& typeCode,
                    const FileText& description, const char* amountField, double amount,
                    const std::string& fileName) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    storableNumber(amount, amountField);
    TableTransaction transaction(movements);
    NewMovement movement(movements, dateText, typeCode);
    movements.FieldByName("DESC").SetAsString(description);
    for (const char* field : {"PESO", "VENDIDO", "PRECIOUNI", "PRECIOTOT"}) {
        if (std::string_view(field) == amountField)
            movements.FieldByName(field).SetAsFloat(amount);
        else
            movements.FieldByName(field).SetAsString(zeroText);
    }
    movement.post();
    SaveTextFile(movements, fileName);
    transaction.commit();
}
