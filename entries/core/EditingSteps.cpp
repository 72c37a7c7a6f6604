#include "entries/core/EditingSteps.h"

#include <exception>

#include "data/CutFiles.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "entries/core/MovementFile.h"
#include "fiscal/core/MovementTies.h"

std::optional<std::string> reloadForEditing(TMemTable& movements, const std::string& fileName) {
    try {
        movements.Close();
        LoadTextFile(movements, fileName);
        movements.Open();
    } catch (const std::exception& error) {
        movements.Refresh();
        return std::string(error.what());
    }
    // A file cut short reads whole but will never be saved over: said now, before any edit is typed.
    if (tableFileIsCut(fileName))
        return formatMessage(msgCutFileOpenedForEditing, {fileName});
    return std::nullopt;
}

void writeBackEdits(TMemTable& movements, const std::string& fileName, CopyKeeper& keeper) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    movements.Refresh();
    // The fiscal details follow their movements: worked out before the places are packed, saved after.
    const DetailsFollowingEdits details(movements, fileName);
    movements.Pack();
    SaveTextFile(movements, fileName, keeper);
    details.save(keeper);
}
