/*
 * Loads and saves the whole list of details through an in-memory table, one record per detail.
 * Both directions use the same record layout and the same list of amount fields, so they must
 * change together. The movement's seven values are stored with each detail, as they are what ties
 * it to its movement again. An amount left out is kept as a null field, distinct from a zero.
 */
#include "fiscal/core/FiscalFile.h"

#include <chrono>

#include "data/MovementRecord.h"
#include "data/RecordLayouts.h"
#include "data/TField.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "fiscal/core/FolderFiles.h"
#include "fiscal/core/SideFile.h"

namespace {

struct AmountField {
    const char* name;
    std::optional<double> FiscalDetail::*member;
};

// Loading and saving both walk this list, so an optional amount added here is read and written
// alike; its field must also be in the record layout.
constexpr AmountField amountFields[] = {
    {FiscalFieldName::Compens, &FiscalDetail::compensationRate},
    {FiscalFieldName::ImpComp, &FiscalDetail::compensation},
    {FiscalFieldName::TipoIva, &FiscalDetail::vatRate},
    {FiscalFieldName::CuotaIva, &FiscalDetail::vat},
    {FiscalFieldName::TipoRet, &FiscalDetail::withholdingRate},
    {FiscalFieldName::ImpRet, &FiscalDetail::withholding},
};

std::string bytesOf(TMemTable& table, const char* field) {
    return std::string(table.FieldByName(field).AsString().bytes());
}

// The movement's values go back through the same field types they came from, so they read back as the
// same text.
void setKeyField(TField& field, const std::string& text) {
    // An empty value is stored as null, for a date or number field could not hold an empty text.
    if (text.empty()) {
        field.Clear();
        return;
    }
    if (field.DataType() == FieldType::Date) {
        // A text that is no date leaves the field unset and raises no error; the number below is
        // treated alike.
        if (const auto day = parseDate(text))
            field.SetAsDate(*day);
        return;
    }
    if (field.DataType() == FieldType::Float) {
        if (const auto number = parseDecimal(text, '.'))
            field.SetAsFloat(*number);
        return;
    }
    field.SetAsString(FileText::fromBytes(text));
}

} // namespace

std::vector<FiscalDetail> loadDetails(const std::string& folder) {
    TMemTable table("TablaFiscal");
    loadSideFile(table, folderFile(folder, DataFiles::FiscalDetails), RecordLayouts::fiscalDetail());
    const MovementColumns movement(table);
    std::vector<FiscalDetail> details;
    for (int index = 0; index < table.RecordCount(); ++index) {
        // FieldByName reads the current record, so the table must be moved before the fields are
        // read.
        table.moveTo(index);
        FiscalDetail detail;
        detail.movement = keyOfMovement(movement.at(index));
        detail.ordinal = static_cast<int>(table.FieldByName(FiscalFieldName::Orden).AsInteger());
        detail.taxId = bytesOf(table, FiscalFieldName::Nif);
        detail.name = table.FieldByName(FiscalFieldName::Nombre).AsString();
        detail.series = table.FieldByName(FiscalFieldName::Serie).AsString();
        detail.number = table.FieldByName(FiscalFieldName::Numero).AsString();
        detail.conceptCode = bytesOf(table, FiscalFieldName::Concepto);
        for (const AmountField& amount : amountFields) {
            TField& field = table.FieldByName(amount.name);
            // A null must stay empty: figuresOf would take a 0 as an amount given by hand and
            // ignore the rate.
            if (!field.IsNull())
                detail.*amount.member = field.AsFloat();
        }
        details.push_back(std::move(detail));
    }
    return details;
}

void saveDetails(const std::string& folder, const std::vector<FiscalDetail>& details, CopyKeeper& keeper) {
    TMemTable table("TablaFiscal");
    table.addFields(RecordLayouts::fiscalDetail());
    table.Open();
    for (const FiscalDetail& detail : details) {
        table.Append();
        // Fills the fields by position: the layout must begin with the movement's seven values in
        // the order of the key.
        for (int field = 0; field < 7; ++field)
            setKeyField(table.Fields(field), detail.movement[static_cast<std::size_t>(field)]);
        table.FieldByName(FiscalFieldName::Orden).SetAsInteger(detail.ordinal);
        table.FieldByName(FiscalFieldName::Nif).SetAsString(FileText::fromBytes(detail.taxId));
        table.FieldByName(FiscalFieldName::Nombre).SetAsString(detail.name);
        table.FieldByName(FiscalFieldName::Serie).SetAsString(detail.series);
        table.FieldByName(FiscalFieldName::Numero).SetAsString(detail.number);
        table.FieldByName(FiscalFieldName::Concepto).SetAsString(FileText::fromBytes(detail.conceptCode));
        // An amount left out is skipped, so its field keeps the null of the new record.
        for (const AmountField& amount : amountFields)
            if (const auto& value = detail.*amount.member)
                table.FieldByName(amount.name).SetAsFloat(*value);
        table.Post();
    }
    saveSideFile(table, folderFile(folder, DataFiles::FiscalDetails), RecordLayouts::fiscalDetail(), keeper);
}
