#include "entries/core/MovementFile.h"

#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

void reloadMovements(TMemTable& movements, const std::string& fileName) {
    movements.Close();
    if (dataFileExists(fileName))
        LoadTextFile(movements, fileName);
    if (!movements.Active()) {
        movements.DropFields();
        movements.addFields(RecordLayouts::movement());
        movements.Open();
    }
}

namespace {

void openWithProductFields(TMemTable& products) {
    products.DropFields();
    products.addFields(RecordLayouts::product());
    products.Open();
}

} // namespace

void loadCatalogue(TMemTable& products, const std::string& fileName) {
    // Only a missing catalogue is an empty one; a folder or FIFO in its place fails in the load below,
    // which leaves the table unsaveable until the file is mended and read again.
    if (nothingAt(fileName))
        return;
    try {
        LoadTextFile(products, fileName);
    } catch (...) {
        // A load that failed in the definitions leaves the table closed with part of the file's fields:
        // the window still works on an empty catalogue, which stays unsaveable (loadIncomplete).
        if (!products.Active())
            openWithProductFields(products);
        // What was read is shown in name order all the same.
        products.SortDefault(mtcoCaseInsensitive);
        throw;
    }
    products.SortDefault(mtcoCaseInsensitive);
}

void reloadCatalogueIfIncomplete(TMemTable& products, const std::string& fileName) {
    if (!products.loadIncomplete() && products.looseTextLine() == 0)
        return;
    products.Close();
    openWithProductFields(products);
    loadCatalogue(products, fileName);
}

void requireSavable(const TMemTable& table, const std::string& fileName,
                    const std::vector<FieldDef>& layout) {
    requireWholeFile(table, fileName);
    requireReplaceableFile(fileName);
    requireUncutFile(fileName);
    requireLayout(table, layout, fileName);
}
