#pragma once

#include <string>
#include <string_view>

class CopyKeeper;
class TMemTable;

enum class SaleResult { Recorded, ExceedsStock };

// The message shown, in a plain OK box, when a sale asks for more than is left of the intake.
inline constexpr const char* msgSaleExceedsStock = "La cantidad vendida sobrepasa la existente.";

// The stock check of a sale: `quantity` more out of an intake with VENDIDO `sold` and PESO `stock`
// (both as read through their text form) fits when the new VENDIDO, as the file keeps it (15 significant
// digits), does not exceed PESO. Selling exactly what is left fits.
bool saleWithinStock(double quantity, double sold, double stock);

// Sells `quantity` at `unitPrice` out of the current movement of `movements`: checks the stock
// (VENDIDO + quantity must not exceed PESO, both read through their text form), adds the quantity and
// the money to that movement, appends the sale and saves the whole table to `fileName`.
// Returns ExceedsStock, changing nothing, when the stock check fails; conversion errors (no movement
// selected, a field without value, an invalid date) are thrown and change nothing either; nor does a
// failed save, so pressing "Aceptar" again records the sale once.
SaleResult recordSale(TMemTable& movements, double quantity, double unitPrice, std::string_view dateText,
                      const std::string& fileName, CopyKeeper& keeper);
