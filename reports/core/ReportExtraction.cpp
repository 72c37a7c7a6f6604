#include "reports/core/ReportExtraction.h"

#include <cmath>
#include <unordered_map>

#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"
#include "data/ValueText.h"
#include "reports/core/ReportMessages.h"

namespace {

// The movement's date as a date value; an empty date has none.
Day dateOf(const MovementFields& movement) {
    const std::optional<Day> day = movement.date();
    if (!day)
        throw ZalvoError(msgInvalidVariantConversion);
    return *day;
}

int yearFromText(const std::string& text) {
    const auto year = parseInt32(text);
    if (!year)
        throw EConvertError(formatMessage(msgInvalidInteger, {text}));
    return *year;
}

Day dateFromText(const std::string& text, const RegionalSettings& settings) {
    const auto day = parseDate(text, settings.dateSeparator);
    if (!day)
        throw EConvertError(formatMessage(msgInvalidDate, {text}));
    return *day;
}

// Exact, byte for byte; a field without value equals nothing but another field without value.
bool textIs(const std::optional<FileText>& text, std::string_view expected) {
    return text && text->bytes() == expected;
}

// The unit word of the products report: "Unidades" for a product counted in units, else "Kilógramos".
const FileText& unitWordOf(const std::optional<FileText>& productUnit) {
    static const FileText units = "Unidades";
    static const FileText kilograms = FileText::fromUtf8("Kilógramos");
    return textIs(productUnit, ProductUnit::Units) ? units : kilograms;
}

} // namespace

void emptyExtract(TMemTable& extract) {
    extract.Close();
    extract.DropFields();
    extract.Open();
}

void reloadTable(TMemTable& table, const std::string& fileName) {
    table.Close();
    if (dataFileExists(fileName))
        LoadTextFile(table, fileName);
    table.Open();
}

void copyMovement(const MovementFields& movement, TMemTable& extract) {
    extract.Append();
    const MovementFields row(extract);
    for (std::size_t c = 0; c < movementColumnCount; ++c) {
        const auto column = static_cast<MovementColumn>(c);
        const Variant text{movement.field(column).AsString()};
        row.field(column).SetAsVariant(text);
    }
    extract.Post();
}

void extractMovementsOfYear(TMemTable& movements, TMemTable& extract, const std::string& yearText) {
    const MovementFields movement(movements);
    movement.field(MovementColumn::Fecha); // a table without it fails even when empty
    for (movements.First(); !movements.Eof(); movements.Next()) {
        const int movementYear = yearOf(dateOf(movement));
        if (movementYear == yearFromText(yearText))
            copyMovement(movement, extract);
    }
}

void extractBetweenDates(TMemTable& movements, TMemTable& extract, const std::string& fromText,
                         const std::string& toText, std::initializer_list<std::string_view> types) {
    const MovementFields movement(movements);
    movement.field(MovementColumn::Fecha); // a table without these fails even when empty
    movement.field(MovementColumn::Tipo);
    const RegionalSettings& settings = movements.Settings();
    for (movements.First(); !movements.Eof(); movements.Next()) {
        const Day day = dateOf(movement);
        if (day < dateFromText(fromText, settings))
            continue;
        if (day > dateFromText(toText, settings))
            continue;
        const std::optional<FileText> type = movement.type();
        bool wanted = false;
        for (std::string_view code : types)
            wanted = wanted || textIs(type, code);
        if (wanted)
            copyMovement(movement, extract);
    }
}

void buildProductRows(TMemTable& movements, TMemTable& products, TMemTable& extract,
                      const std::string& yearText) {
    // One pass over the movements gives every name's sum; each name's additions happen in movement order,
    // so every product gets the same double as a scan of its own would.
    std::unordered_map<std::string, double> sumByName;
    double sumWithoutName = 0; // intakes whose description has no value match only a nameless product
    if (!products.IsEmpty()) {
        const MovementFields movement(movements);
        for (const auto column :
             {MovementColumn::Fecha, MovementColumn::Tipo, MovementColumn::Desc, MovementColumn::Peso})
            movement.field(column); // a table without one fails even when empty
        bool yearKnown = false;
        int year = 0;
        for (movements.First(); !movements.Eof(); movements.Next()) {
            const int movementYear = yearOf(dateOf(movement));
            if (!yearKnown) {
                year = yearFromText(yearText);
                yearKnown = true;
            }
            if (movementYear != year || !textIs(movement.type(), MovementType::Intake))
                continue;
            // The stored bytes are the key: no copy of the name beyond the value read.
            const FieldValue name = movement.field(MovementColumn::Desc).Value();
            (name.isNull ? sumWithoutName : sumByName[name.text]) +=
                movement.number(MovementColumn::Peso).value_or(0);
        }
    }

    const ProductFields product(products);
    product.nameField(); // a catalogue without these fails even when empty
    product.unitField();
    for (products.First(); !products.Eof(); products.Next()) {
        const ProductRecord current = product.read();
        const FileText name = current.name.value_or(FileText());
        extract.Append();
        extract.FieldByName(ProductReportFieldName::TipoUnidad).SetAsString(unitWordOf(current.unit));
        extract.FieldByName(ProductReportFieldName::Producto).SetAsString(name);
        double sum = 0;
        if (!current.name)
            sum = sumWithoutName;
        else if (const auto found = sumByName.find(std::string(name.bytes())); found != sumByName.end())
            sum = found->second;
        if (!std::isfinite(sum)) {
            extract.Cancel();
            throw ZalvoError(formatMessage(msgProductSumTooLarge, {name.toUtf8()}));
        }
        extract.FieldByName(ProductReportFieldName::UniKg).SetAsFloat(sum);
        extract.Post();
    }
}
