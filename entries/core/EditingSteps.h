#pragma once

#include <optional>
#include <string>

class CopyKeeper;
class TMemTable;

inline constexpr const char* msgCutFileOpenedForEditing =
    "El archivo %s está cortado: su última línea termina a medias, sin fin de línea. Se muestra lo que "
    "se pudo leer, pero no se guardará ningún cambio mientras el archivo siga cortado. Puede volver a una "
    "copia de la carpeta copias con zalvo-copias o con «zalvo-cli restaurar COPIA».";

// Reloads the editing window's table before it opens: the file is loaded without asking whether it
// exists; if that fails the table is refreshed instead, and an error of that refresh (a table left
// closed, e.g. no file) propagates. When the refresh succeeds on a partly read file, the reader's
// message is returned so the window can tell the user before showing what was read; so is the message
// of a file cut short, which loads but will not be saved.
std::optional<std::string> reloadForEditing(TMemTable& movements, const std::string& fileName);

// Writes the edited movements back: a changed pending row is posted, vacated places packed, and the
// whole table saved to `fileName`. Refused when the table holds only part of its file. The fiscal details
// beside the file follow the movements edited and go with the ones deleted (saved after the movements).
void writeBackEdits(TMemTable& movements, const std::string& fileName, CopyKeeper& keeper);
