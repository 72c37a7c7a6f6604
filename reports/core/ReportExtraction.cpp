#include "reports/core/ReportExtraction.h"

#include <cmath>
#include <unordered_map>

#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"
#include "data/ValueText.h"
#include "reports/core/ReportMessages.h"

namespace {

const char* const movementFields[] = {"FECHA", "TIPO", "DESC", "PESO", "VENDIDO", "PRECIOUNI", "PRECIOTOT"};

// The movement's date as a date value; an empty date has none.
Day dateOf(TField& field) {
    if (field.IsNull())
        throw ZalvoError(msgInvalidVariantConversion);
    return field.AsDate();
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
bool textIs(const TField& field, std::string_view expected) {
    const FieldValue value = field.Value();
    return !value.isNull && value.text == expected;
}

// The unit word of the products report: "Unidades" for a product counted in units, else "Kilógramos".
const FileText& unitWordOf(const TField& productUnit) {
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

void copyMovement(TMemTable& movements, TMemTable& extract) {
    extract.Append();
    for (const char* name : movementFields)
        extract.FieldByName(name).SetAsVariant(Variant{movements.FieldByName(name).AsString()});
    extract.Post();
}

void extractMovementsOfYear(TMemTable& movements, TMemTable& extract, const std::string& yearText) {
    TField& date = movements.FieldByName("FECHA");
    for (movements.First(); !movements.Eof(); movements.Next()) {
        const int movementYear = yearOf(dateOf(date));
        if (movementYear == yearFromText(yearText))
            copyMovement(movements, extract);
    }
}

void extractBetweenDates(TMemTable& movements, TMemTable& extract, const std::string& fromText,
                         const std::string& toText, std::initializer_list<std::string_view> types) {
    TField& date = movements.FieldByName("FECHA");
    TField& type = movements.FieldByName("TIPO");
    const RegionalSettings& settings = movements.Settings();
    for (movements.First(); !movements.Eof(); movements.Next()) {
        const Day day = dateOf(date);
        if (day < dateFromText(fromText, settings))
            continue;
        if (day > dateFromText(toText, settings))
            continue;
        bool wanted = false;
        for (std::string_view code : types)
            wanted = wanted || textIs(type, code);
        if (wanted)
            copyMovement(movements, extract);
    }
}

void buildProductRows(TMemTable& movements, TMemTable& products, TMemTable& extract,
                      const std::string& yearText) {
    // One pass over the movements gives every name's sum; each name's additions happen in movement order,
    // so every product gets the same double as a scan of its own would.
    std::unordered_map<std::string, double> sumByName;
    double sumWithoutName = 0; // intakes whose description has no value match only a nameless product
    if (!products.IsEmpty()) {
        TField& date = movements.FieldByName("FECHA");
        TField& type = movements.FieldByName("TIPO");
        TField& description = movements.FieldByName("DESC");
        TField& quantity = movements.FieldByName("PESO");
        bool yearKnown = false;
        int year = 0;
        for (movements.First(); !movements.Eof(); movements.Next()) {
            const int movementYear = yearOf(dateOf(date));
            if (!yearKnown) {
                year = yearFromText(yearText);
                yearKnown = true;
            }
            if (movementYear != year || !textIs(type, MovementType::Intake))
                continue;
            const FieldValue name = description.Value();
            (name.isNull ? sumWithoutName : sumByName[name.text]) += quantity.AsFloat();
        }
    }

    TField& productName = products.FieldByName("NOMBRE");
    TField& productUnit = products.FieldByName("TIPO");
    for (products.First(); !products.Eof(); products.Next()) {
        extract.Append();
        extract.FieldByName("TIPOUNIDAD").SetAsString(unitWordOf(productUnit));
        extract.FieldByName("PRODUCTO").SetAsString(productName.AsString());
        double sum = 0;
        const FieldValue name = productName.Value();
        if (name.isNull)
            sum = sumWithoutName;
        else if (const auto found = sumByName.find(name.text); found != sumByName.end())
            sum = found->second;
        if (!std::isfinite(sum)) {
            extract.Cancel();
            throw ZalvoError(formatMessage(msgProductSumTooLarge, {productName.AsString().toUtf8()}));
        }
        extract.FieldByName("UNIKG").SetAsFloat(sum);
        extract.Post();
    }
}
