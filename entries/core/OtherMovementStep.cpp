#include "entries/core/OtherMovementStep.h"

#include "data/TMemTable.h"
#include "entries/core/MovementFile.h"
#include "entries/core/NewMovement.h"

void recordOtherMovement(TMemTable& movements, std::string_view dateText, const std::string& description,
                         double amount, const char* typeCode, const std::string& fileName) {
    requireWholeFile(movements, fileName);
    NewMovement movement(movements, dateText, typeCode);
    movements.FieldByName("DESC").SetAsString(description);
    movements.FieldByName("PESO").SetAsString(zeroText);
    movements.FieldByName("VENDIDO").SetAsString(zeroText);
    movements.FieldByName("PRECIOUNI").SetAsString(zeroText);
    movements.FieldByName("PRECIOTOT").SetAsFloat(amount);
    movement.post();
    movements.SaveTextFile(fileName);
}
