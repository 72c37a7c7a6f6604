/*
 * Adds one movement to the table and saves it. NewMovement opens the record and cancels it unless
 * post() completes, while recordMovement puts it inside a TableTransaction that also covers the
 * save.
 */
#include "entries/core/NewMovement.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "data/TableTransaction.h"
#include "entries/core/EntryDate.h"
#include "entries/core/MovementFile.h"
#include "entries/core/StoredNumbers.h"

NewMovement::NewMovement(TMemTable& movements) : movements_(movements) {
    movements_.Append();
}

NewMovement::~NewMovement() {
    if (!posted_)
        movements_.Cancel();
}

void NewMovement::post(const MovementRecord& movement) {
    writeMovement(movements_, movement);
    movements_.Post();
    // Set only after Post returns, so a Post that throws still gets its record cancelled by the
    // destructor.
    posted_ = true;
}

void recordMovement(TMemTable& movements, std::string_view dateText, const FileText& typeCode,
                    const FileText& description, MovementColumn amountColumn, double amount,
                    const std::string& fileName, CopyKeeper& keeper) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    storableNumber(amount, fieldNameOf(amountColumn));
    // Declared before the movement and so destroyed after it: on an error the pending record is
    // cancelled first, then the transaction ends uncommitted.
    TableTransaction transaction(movements);
    NewMovement movement(movements);
    MovementRecord record{
        entryDate(dateText, movements.Settings()), typeCode, description, 0.0, 0.0, 0.0, 0.0};
    numberOf(record, amountColumn) = amount;
    movement.post(record);
    SaveTextFile(movements, fileName, keeper);
    transaction.commit();
}
