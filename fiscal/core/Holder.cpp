/*
 * Checks, loads and saves the farm holder, kept as a single record in the data folder. Typed input
 * and the stored record both pass through checkedHolder, so a holder that loads has met the same
 * rules as one just entered. Regimes travel as text in the input and the file and as enumerations
 * in between, so each enumeration needs its parser and its writer to agree.
 */
#include "fiscal/core/Holder.h"

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TField.h"
#include "data/TMemTable.h"
#include "fiscal/core/FiscalCodes.h"
#include "fiscal/core/FolderFiles.h"
#include "fiscal/core/SideFile.h"
#include "fiscal/core/TaxId.h"

namespace {

// Takes the lower-case form that vatRegimeText gives and the capitals that saveHolder writes; a
// mixed form such as "Reagp" is refused. The income tax method follows the same rule.
VatRegime vatRegimeOf(const std::string& text) {
    if (text == "reagp" || text == "REAGP")
        return VatRegime::Reagp;
    if (text == "general" || text == "GENERAL")
        return VatRegime::General;
    throw ZalvoError("El régimen de IVA \"" + text + "\" no existe: debe ser reagp o general.");
}

IncomeTaxMethod incomeTaxOf(const std::string& text) {
    if (text == "directa" || text == "DIRECTA")
        return IncomeTaxMethod::Direct;
    if (text == "objetiva" || text == "OBJETIVA")
        return IncomeTaxMethod::Objective;
    throw ZalvoError("El método del IRPF \"" + text + "\" no existe: debe ser directa u objetiva.");
}

// Changes only the letters a to z and leaves other bytes alone, so the result does not depend on
// the locale.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::string vatRegimeText(VatRegime regime) {
    return regime == VatRegime::Reagp ? "reagp" : "general";
}

std::string incomeTaxText(IncomeTaxMethod method) {
    return method == IncomeTaxMethod::Direct ? "directa" : "objetiva";
}

// Throws at the first part that is wrong. The NIF comes first because whether the name needs a
// comma depends on its being a person's.
Holder checkedHolder(const HolderInput& input) {
    Holder holder;
    holder.taxId = checkedTaxId(input.taxId);
    const std::string_view name = input.name.bytes();
    if (name.empty())
        throw ZalvoError("Falta el nombre del titular.");
    if (name.size() > 40)
        throw ZalvoError("El nombre del titular tiene más de 40 caracteres.");
    // A person is named as the tax agency writes it: surnames, a comma, the first name.
    if (isPersonTaxId(holder.taxId) && name.find(',') == std::string_view::npos)
        throw ZalvoError("El nombre del titular debe escribirse \"APELLIDOS, NOMBRE\".");
    holder.name = input.name;
    // Capitals come before the lookup, so "b01" is accepted and kept as "B01".
    holder.activity = upper(input.activity);
    if (!FiscalCodes::findActivity(holder.activity))
        throw ZalvoError("La actividad \"" + input.activity +
                         "\" no es de una explotación agraria: debe ser B01 a B06 o A02.");
    holder.heading = input.heading;
    // The heading must match the activity both ways: A02 needs one of 1 to 4 characters, while B01
    // with a heading is refused rather than having it dropped.
    if (FiscalCodes::activityNeedsHeading(holder.activity)) {
        if (holder.heading.empty() || holder.heading.size() > 4)
            throw ZalvoError("La actividad " + holder.activity +
                             " necesita el grupo o epígrafe del IAE (hasta 4 caracteres).");
    } else if (!holder.heading.empty()) {
        throw ZalvoError("La actividad " + holder.activity + " no lleva epígrafe del IAE.");
    }
    holder.vat = vatRegimeOf(input.vat);
    holder.incomeTax = incomeTaxOf(input.incomeTax);
    return holder;
}

std::optional<Holder> loadHolder(const std::string& folder) {
    const std::string path = folderFile(folder, DataFiles::Holder);
    TMemTable table("TablaTitular");
    loadSideFile(table, path, RecordLayouts::holder());
    // No record means no holder has been given yet, which is not an error; callers then go without
    // the checks on the regime.
    if (table.RecordCount() == 0)
        return std::nullopt;
    table.First();
    HolderInput input;
    input.taxId = std::string(table.FieldByName(HolderFieldName::Nif).AsString().bytes());
    input.name = table.FieldByName(HolderFieldName::Nombre).AsString();
    input.activity = std::string(table.FieldByName(HolderFieldName::Actividad).AsString().bytes());
    input.heading = std::string(table.FieldByName(HolderFieldName::Epigrafe).AsString().bytes());
    input.vat = std::string(table.FieldByName(HolderFieldName::Iva).AsString().bytes());
    input.incomeTax = std::string(table.FieldByName(HolderFieldName::Irpf).AsString().bytes());
    try {
        // The stored texts are checked as if typed, so a record that breaks the rules throws
        // instead of giving a half-valid holder. The path is put before the message to show that
        // the fault lies in the file, not in what the user just entered.
        return checkedHolder(input);
    } catch (const ZalvoError& error) {
        throw ZalvoError(path + ": " + error.what());
    }
}

// Writes a new table with this one record, replacing any earlier holder. The holder is not checked
// here: it should come from checkedHolder, or the next loadHolder may refuse the file.
void saveHolder(const std::string& folder, const Holder& holder, CopyKeeper& keeper) {
    TMemTable table("TablaTitular");
    table.addFields(RecordLayouts::holder());
    table.Open();
    table.Append();
    table.FieldByName(HolderFieldName::Nif).SetAsString(FileText::fromBytes(holder.taxId));
    table.FieldByName(HolderFieldName::Nombre).SetAsString(holder.name);
    table.FieldByName(HolderFieldName::Actividad).SetAsString(FileText::fromBytes(holder.activity));
    table.FieldByName(HolderFieldName::Epigrafe).SetAsString(FileText::fromBytes(holder.heading));
    table.FieldByName(HolderFieldName::Iva).SetAsString(FileText::fromUtf8(upper(vatRegimeText(holder.vat))));
    table.FieldByName(HolderFieldName::Irpf)
        .SetAsString(FileText::fromUtf8(upper(incomeTaxText(holder.incomeTax))));
    table.Post();
    saveSideFile(table, folderFile(folder, DataFiles::Holder), RecordLayouts::holder(), keeper);
}
