#include "entries/core/MovementImport.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/MovementFile.h"

void appendMovements(TMemTable& movements, const std::vector<MovementValues>& rows,
                     const std::string& fileName) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    for (const MovementValues& row : rows) {
        movements.Append();
        movements.FieldByName("FECHA").SetAsDate(row.date);
        movements.FieldByName("TIPO").SetAsString(row.type);
        movements.FieldByName("DESC").SetAsString(row.description);
        movements.FieldByName("PESO").SetAsFloat(row.peso);
        movements.FieldByName("VENDIDO").SetAsFloat(row.vendido);
        movements.FieldByName("PRECIOUNI").SetAsFloat(row.precioUni);
        movements.FieldByName("PRECIOTOT").SetAsFloat(row.precioTot);
        movements.Post();
    }
    movements.SaveTextFile(fileName);
}
