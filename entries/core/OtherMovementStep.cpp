/*
 * Passes an income or expense to recordMovement with its amount in PrecioTot; the other numeric
 * fields stay 0 and the type code goes through as given.
 */
#include "entries/core/OtherMovementStep.h"

#include "data/TMemTable.h"
#include "entries/core/NewMovement.h"

void recordOtherMovement(TMemTable& movements, std::string_view dateText, const FileText& description,
                         double amount, const FileText& typeCode, const std::string& fileName,
                         CopyKeeper& keeper) {
    recordMovement(movements, dateText, typeCode, description, MovementColumn::PrecioTot, amount, fileName,
                   keeper);
}
