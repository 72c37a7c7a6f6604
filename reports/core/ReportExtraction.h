#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/MovementRecord.h"
#include "data/TMemTable.h"

// The business steps of the report dialogs, on the dialogs' own tables. The parameters are the texts
// of the dialogs' edits, converted again for every movement that needs them, so a bad text fails
// exactly when the first movement is examined (and never when there is none). All throw ZalvoError.

// Empties the extract: close, drop its field objects, open again with its designed fields.
void emptyExtract(TMemTable& extract);
// Closes the table, loads `fileName` into it if the file exists, and leaves it open either way.
void reloadTable(TMemTable& table, const std::string& fileName);

// Appends the current movement to the extract, the seven fields in file order through their text form.
void copyMovement(const MovementFields& movement, TMemTable& extract);

// Movements report: every movement whose date falls in the year of `yearText`.
void extractMovementsOfYear(TMemTable& movements, TMemTable& extract, const std::string& yearText);
// Income and expense reports: movements dated from `fromText` to `toText`, both included, whose type is
// exactly one of `types`.
void extractBetweenDates(TMemTable& movements, TMemTable& extract, const std::string& fromText,
                         const std::string& toText, std::initializer_list<std::string_view> types);
// Products report: one row per product in catalogue order with the intakes of the year bearing its name.
void buildProductRows(TMemTable& movements, TMemTable& products, TMemTable& extract,
                      const std::string& yearText);
