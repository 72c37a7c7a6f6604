#include "entries/core/IntakeSteps.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/MovementFile.h"
#include "entries/core/NewMovement.h"

void recordIntake(TMemTable& movements, std::string_view dateText, double quantity, const std::string& productName,
                  const std::string& fileName) {
    recordMovement(movements, dateText, MovementType::Intake, productName, "PESO", quantity, fileName);
}

std::string currentProductName(TMemTable& products) {
    if (products.IsEmpty())
        return {};
    return products.FieldByName("NOMBRE").AsString();
}

std::string unitCaptionFor(const std::string& productUnit) {
    return productUnit == ProductUnit::Kilograms ? "Kil\xF3gramos:" : "Unidades:";
}

void applyCatalogue(TMemTable& products, const std::string& fileName) {
    requireSavable(products, fileName, RecordLayouts::product());
    products.Refresh();
    products.Pack();
    products.SortDefault(mtcoCaseInsensitive);
    products.SaveTextFile(fileName);
}
