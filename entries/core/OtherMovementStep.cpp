#include "entries/core/OtherMovementStep.h"

#include "data/TMemTable.h"
#include "entries/core/NewMovement.h"

void recordOtherMovement(TMemTable& movements, std::string_view dateText, const std::string& description,
                         double amount, const char* typeCode, const std::string& fileName) {
    recordMovement(movements, dateText, typeCode, description, "PRECIOTOT", amount, fileName);
}
