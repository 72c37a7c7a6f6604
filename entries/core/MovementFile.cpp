#include "entries/core/MovementFile.h"

#include <filesystem>

#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

void reloadMovements(TMemTable& movements, const std::string& fileName) {
    movements.Close();
    if (std::filesystem::exists(fileName))
        movements.LoadTextFile(fileName);
    if (!movements.Active()) {
        movements.DropFields();
        movements.addFields(RecordLayouts::movement());
        movements.Open();
    }
}

void loadCatalogue(TMemTable& products, const std::string& fileName) {
    if (!std::filesystem::exists(fileName))
        return;
    products.LoadTextFile(fileName);
    products.SortDefault(mtcoCaseInsensitive);
}

void requireWholeFile(const TMemTable& table, const std::string& fileName) {
    if (table.LoadIncomplete())
        throw ZalvoError("El archivo " + fileName +
                         " no se pudo leer entero. No se ha guardado nada, para no perder los datos que no se "
                         "leyeron. Corrija el archivo y vuelva a abrir la ventana.");
}

void requireSavable(const TMemTable& table, const std::string& fileName, const std::vector<FieldDef>& layout) {
    requireWholeFile(table, fileName);
    requireReplaceableFile(fileName);
    requireLayout(table, layout, fileName);
}
