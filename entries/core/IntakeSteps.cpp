/*
 * Steps for intakes and for the product catalogue they draw on. An intake goes to recordMovement
 * with its quantity in Peso, while the catalogue is checked, tidied and saved here.
 */
#include "entries/core/IntakeSteps.h"

#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "entries/core/MovementFile.h"
#include "entries/core/NewMovement.h"

void recordIntake(TMemTable& movements, std::string_view dateText, double quantity,
                  const FileText& productName, const std::string& fileName, CopyKeeper& keeper) {
    recordMovement(movements, dateText, MovementType::Intake, productName, MovementColumn::Peso, quantity,
                   fileName, keeper);
}

FileText currentProductName(TMemTable& products) {
    // With no products there is no current record whose name could be read.
    if (products.IsEmpty())
        return {};
    return ProductFields(products).name().value_or(FileText());
}

std::string unitCaptionFor(const FileText& productUnit) {
    return productUnit == ProductUnit::Kilograms ? "Kilógramos:" : "Unidades:";
}

void applyCatalogue(TMemTable& products, const std::string& fileName, CopyKeeper& keeper) {
    // Checked before Refresh and Pack, which already change the table, so a refusal leaves the
    // catalogue as it stood.
    requireSavable(products, fileName, RecordLayouts::product());
    products.Refresh();
    products.Pack();
    products.SortDefault(mtcoCaseInsensitive);
    SaveTextFile(products, fileName, keeper);
}
