#pragma once

#include <string>
#include <vector>

#include "data/FieldTypes.h"

class TMemTable;

// Reloads a window's movement table from the movement file each time the window opens: the table is
// closed (its records discarded), the file loaded when it exists, and otherwise the table opens empty
// with the movement fields. A file that fails to load raises the reader's error.
void reloadMovements(TMemTable& movements, const std::string& fileName);

// Loads the product catalogue when its file exists and sorts it by name ignoring case.
void loadCatalogue(TMemTable& products, const std::string& fileName);

// When the catalogue's last load did not read its file whole (or found text outside quotes), reads it again
// from scratch (empty with the product fields when the file is gone), so that it can be saved once the file
// is mended. A load that fails again raises the reader's error and the table keeps refusing to be saved.
void reloadCatalogueIfIncomplete(TMemTable& products, const std::string& fileName);

// What every entry step checks before it changes anything: the table holds its whole file (see
// requireWholeFile), the file on
// disk may be replaced (missing, empty or a table file, regular, writable, not cut short) and the table's
// fields are `layout`. Throws the program's message naming the file.
void requireSavable(const TMemTable& table, const std::string& fileName, const std::vector<FieldDef>& layout);

// The text "0" for numeric edits and the zero fields of new movements.
inline constexpr const char* zeroText = "0";
