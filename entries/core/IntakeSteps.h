#pragma once

#include <string>
#include <string_view>

#include "data/FileText.h"

class CopyKeeper;
class TMemTable;

// Records an intake of `quantity` of the product named `productName` (empty when the catalogue is
// empty) on the date typed as `dateText`, and saves the whole movement table to
// `fileName`. An invalid date or a failed save raises its error and leaves the table as it was.
void recordIntake(TMemTable& movements, std::string_view dateText, double quantity,
                  const FileText& productName, const std::string& fileName, CopyKeeper& keeper);

// The product name the intake copies: the current product's NOMBRE, or the empty text.
FileText currentProductName(TMemTable& products);

// "Kilógramos:" for a product weighed in kilograms (TIPO exactly "K"), "Unidades:" otherwise; UTF-8, as
// shown on screen.
std::string unitCaptionFor(const FileText& productUnit);

// Saves the catalogue as it stands in the editor: a pending row is posted when typed into and dropped
// otherwise, vacated places are packed, and the table is sorted by name ignoring case.
void applyCatalogue(TMemTable& products, const std::string& fileName, CopyKeeper& keeper);
