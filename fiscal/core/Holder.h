#pragma once

#include <optional>
#include <string>

#include "data/FileText.h"

class CopyKeeper;

// Who keeps the books: kept as the one record of Titular.DATA in the data folder.
enum class VatRegime { Reagp, General };
enum class IncomeTaxMethod { Direct, Objective };

struct Holder {
    std::string taxId;    // checked, in the books' form
    FileText name;        // "APELLIDOS, NOMBRE", at most 40 characters
    std::string activity; // B01..B06 or A02
    std::string heading;  // the IAE group or heading, for an A activity only
    VatRegime vat = VatRegime::Reagp;
    IncomeTaxMethod incomeTax = IncomeTaxMethod::Direct;
};

// The holder as typed (the regime "reagp" or "general", the method "directa" or "objetiva"). Throws
// ZalvoError with the first thing that is wrong; nothing is kept by this.
struct HolderInput {
    std::string taxId;
    FileText name;
    std::string activity;
    std::string heading;
    std::string vat;
    std::string incomeTax;
};
Holder checkedHolder(const HolderInput& input);

std::string vatRegimeText(VatRegime regime);       // "reagp" / "general"
std::string incomeTaxText(IncomeTaxMethod method); // "directa" / "objetiva"

// Titular.DATA in `folder`: nothing when the file is missing or holds no record; a file that cannot be
// read whole or holds a wrong record throws ZalvoError naming it.
std::optional<Holder> loadHolder(const std::string& folder);
// Replaces the holder, all or nothing (see saveSideFile). The caller holds the folder's lock.
void saveHolder(const std::string& folder, const Holder& holder, CopyKeeper& keeper);
