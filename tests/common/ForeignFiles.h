#pragma once

// Files a careless or hostile hand leaves where the program keeps its data: files that are no table at
// all, and movement files whose definitions are not the program's layout. Shared by the data, entry and
// command tests.

#include <string>
#include <vector>

#include "tests/common/DataFileHeaders.h"

namespace foreign_files {

// Two movements after the movement header, as the program writes them.
inline const std::string movementRecords =
    "\"05/03/2001\",\"I\",\"Trigo con sal fina\",\"1500\",\"200\",\"0\",\"2400\",\r\n"
    "\"07/03/2001\",\"O\",\"Alquiler\",\"0\",\"0\",\"0\",\"350\"\r\n";

// The program's movement file with one definition changed, e.g. "DESC=String,40" to "DESC=Blob,0".
inline std::string movementsWithDefinition(const std::string& from, const std::string& to) {
    std::string bytes = data_file_headers::movements + movementRecords;
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
}

struct NamedBytes {
    const char* name;
    std::string bytes;
};

// Files that hold bytes but no table: every writer must leave them alone.
inline std::vector<NamedBytes> notTableFiles() {
    return {
        {"4 KB of zero bytes", std::string(4096, '\0')},
        {"a line of plain text", "Lista de la compra: pan, leche\n"},
        {"a CSV", "FECHA;TIPO;DESC;PRECIOTOT\r\n05/03/2001;G;Gasoil;50\r\n"},
        {"a PDF", std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n")},
        {"definitions never ended", "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
                                    "\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40\"\r\n"},
        {"a definition section after the field-name line",
         "\"NOMBRE\",\"TIPO\",\r\n\"@@TABLEDEF START@@\"\r\n"
         "\"@@TABLEDEF END@@\"\r\n"},
    };
}

// Movement files with a foreign layout, and what the refusal must name: the first field that differs.
struct ForeignLayout {
    const char* name;
    std::string bytes;
    const char* differs; // e.g. "el campo 3 es DESC=String,5 y debería ser DESC=String,40"
};

inline std::vector<ForeignLayout> foreignMovementLayouts() {
    using namespace std::string_literals;
    return {
        {"DESC=String,5", movementsWithDefinition("DESC=String,40", "DESC=String,5"),
         "el campo 3 es DESC=String,5 y debería ser DESC=String,40"},
        {"PRECIOTOT=Integer", movementsWithDefinition("PRECIOTOT=Float", "PRECIOTOT=Integer"),
         "el campo 7 es PRECIOTOT=Integer,0 y debería ser PRECIOTOT=Float,0"},
        {"DESC=Blob", movementsWithDefinition("DESC=String,40", "DESC=Blob,0"),
         "el campo 3 es DESC=Blob,0 y debería ser DESC=String,40"},
        {"PESO renamed", movementsWithDefinition("PESO=Float", "KILOS=Float"),
         "el campo 4 es KILOS=Float,0 y debería ser PESO=Float,0"},
        {"PRECIOTOT missing",
         movementsWithDefinition("\"PRECIOTOT=Float,0,\"\"PRECIOTOT\"\",\"\"\"\",10\"\r\n", ""),
         "le falta el campo 7, PRECIOTOT=Float,0"},
        {"one field more",
         movementsWithDefinition("\"@@TABLEDEF END@@\"",
                                 "\"NOTA=Memo,0,\"\"NOTA\"\",\"\"\"\",10\"\r\n\"@@TABLEDEF END@@\""),
         "le sobra el campo 8, NOTA=Memo,0"},
    };
}

} // namespace foreign_files
