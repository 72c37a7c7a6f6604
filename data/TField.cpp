/*
 * Converts between a field's stored value and the types callers use: text, number, date and
 * variant. The field holds no value itself: reads ask the table for the current one, and the
 * setters build a FieldValue that goes through setValue into the table's pending record. The
 * field's kind decides which member of FieldValue counts, integer for dates and integers, number
 * for floats, text for the rest. Conversions to and from text use the table's regional settings
 * unless the caller passes others.
 */
#include "data/TField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Errors.h"
#include "data/SixBitText.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"

TField::TField(TMemTable& table, FieldDef def)
    : table_(table), def_(std::move(def)), kind_(valueKindOf(def_.type)) {}

int TField::DisplayWidth() const {
    // Zero or less falls back to the default: Size characters for a text, 10 for any other kind.
    if (displayWidth_ > 0)
        return displayWidth_;
    return kind_ == ValueKind::Text ? def_.size : 10;
}

FieldValue TField::Value() const {
    // index_ is -1 until the table takes the field in, and currentValue answers such an index with
    // an empty value.
    return table_.currentValue(index_);
}

bool TField::IsNull() const {
    return Value().isNull;
}

void TField::setValue(FieldValue value) {
    // The setters that parse or format also check this first, so a closed table ignores even a
    // text that would not convert.
    if (!table_.Active())
        return;
    // Loading may fill read-only fields. In browse state the check is skipped so that
    // setPendingValue raises its own error about not editing, which comes before the read-only
    // one.
    if (readOnly_ && !table_.loading_ && table_.State() != TDataSetState::dsBrowse)
        throw ZalvoError(formatMessage(msgReadOnlyField, {windows1252ToUtf8(DisplayName())}));
    table_.setPendingValue(index_, std::move(value));
}

FileText TField::textOf(const FieldValue& value, const RegionalSettings& settings) const {
    // NULL and an empty text look the same here; callers that must tell them apart need IsNull.
    if (value.isNull)
        return {};
    switch (kind_) {
    case ValueKind::Date:
        return FileText::fromBytes(formatDate(Day{std::chrono::days{value.integer}}, settings.dateSeparator));
    case ValueKind::Float:
        return FileText::fromBytes(formatGeneral15(value.number, settings.decimalSeparator));
    case ValueKind::Integer:
        return FileText::fromBytes(std::to_string(value.integer));
    case ValueKind::Binary:
        // Binary values are kept in their six-bit text form and decoded only on the way out;
        // parseText does the reverse.
        return FileText::fromBytes(decodeSixBit(value.text));
    default:
        return FileText::fromBytes(value.text);
    }
}

void TField::storeText(std::string_view text, FieldValue& out) const {
    // An empty text is stored as an empty value, not as NULL, unlike the empty dates and numbers
    // in parseText.
    out.isNull = false;
    if (kind_ == ValueKind::Text && isSizedText(def_.type)) {
        // A stored text ends at its first byte 0 and holds at most Size characters.
        // Texts are a few bytes long: a plain loop beats a call to memchr.
        const std::size_t zero =
            static_cast<std::size_t>(std::find(text.begin(), text.end(), '\0') - text.begin());
        // With Size 5, "abc", a 0 byte and "def" become "abc", and "abcdefgh" becomes "abcde". The
        // cut is silent. Opaque and binary values skip this block and keep their full length.
        text = text.substr(0, zero);
        if (text.size() > static_cast<std::size_t>(def_.size))
            text = text.substr(0, def_.size);
    }
    out.text.assign(text);
}

// Writes only isNull and the member that belongs to the kind, so a reader must choose the member
// by kind. On a conversion error it throws before touching out.
void TField::parseText(std::string_view text, const RegionalSettings& settings, FieldValue& out) const {
    switch (kind_) {
    case ValueKind::Text:
    case ValueKind::Opaque:
        storeText(text, out);
        return;
    case ValueKind::Binary:
        storeText(encodeSixBit(text), out);
        return;
    case ValueKind::Date: {
        // For dates and numbers an empty text means NULL; SetAsVariant refuses it where
        // SetAsString accepts it.
        if (text.empty()) {
            out.clear();
            return;
        }
        const auto day = parseDate(text, settings.dateSeparator);
        if (!day)
            throw EConvertError(formatMessage(msgInvalidDate, {windows1252ToUtf8(text)}));
        out.isNull = false;
        // Dates are held as a count of days from the epoch of Day, which lets them share the
        // integer member and its sort encoding.
        out.integer = day->time_since_epoch().count();
        return;
    }
    case ValueKind::Float: {
        if (text.empty()) {
            out.clear();
            return;
        }
        const auto number = parseDecimal(text, settings.decimalSeparator);
        if (!number)
            throw EConvertError(formatMessage(msgInvalidFloatForField,
                                              {windows1252ToUtf8(text), windows1252ToUtf8(DisplayName())}));
        out.isNull = false;
        out.number = *number;
        return;
    }
    case ValueKind::Integer: {
        if (text.empty()) {
            out.clear();
            return;
        }
        // Only LargeInt takes the 64-bit parser; other integer types go through the 32-bit one,
        // and the result is then widened.
        const std::optional<std::int64_t> number = def_.type == FieldType::LargeInt
                                                       ? parseInt64(text)
                                                       : std::optional<std::int64_t>(parseInt32(text));
        if (!number)
            throw EConvertError(formatMessage(msgInvalidIntegerForField,
                                              {windows1252ToUtf8(text), windows1252ToUtf8(DisplayName())}));
        out.isNull = false;
        out.integer = *number;
        return;
    }
    }
}

FileText TField::AsString() const {
    return textOf(Value(), table_.Settings());
}

void TField::SetAsString(const FileText& text) {
    // Checked before parsing, so text sent to a closed table raises no conversion error.
    if (!table_.Active())
        return;
    FieldValue value;
    parseText(text.bytes(), table_.Settings(), value);
    setValue(std::move(value));
}

double TField::AsFloat() const {
    return floatOf(Value());
}

double TField::floatOf(const FieldValue& value) const {
    // NULL reads as 0, so the result alone does not show whether there was a value.
    if (value.isNull)
        return 0;
    switch (kind_) {
    case ValueKind::Float:
        return value.number;
    case ValueKind::Integer:
    case ValueKind::Date:
        // A date gives its day number. Integers beyond 2^53 may lose their last digits in a
        // double.
        return static_cast<double>(value.integer);
    default: {
        // Kinds held as text are parsed with the table's decimal separator on each read, so
        // changing the settings changes which texts convert.
        const auto number = parseDecimal(value.text, table_.Settings().decimalSeparator);
        if (!number)
            throw EConvertError(formatMessage(
                msgInvalidFloatForField, {windows1252ToUtf8(value.text), windows1252ToUtf8(DisplayName())}));
        return *number;
    }
    }
}

void TField::SetAsFloat(double number) {
    if (!table_.Active())
        return;
    FieldValue value;
    value.isNull = false;
    switch (kind_) {
    case ValueKind::Float:
        value.number = number;
        break;
    case ValueKind::Integer:
        // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        value.integer = static_cast<std::int64_t>(std::llround(number));
        break;
    case ValueKind::Date:
        // Drops the time of day by rounding down, so -0.25 belongs to day -1 and not to day 0.
        value.integer = static_cast<std::int64_t>(std::floor(number));
        break;
    default:
        // The formatted number is cut to Size like any other text, so a short field can lose
        // digits.
        storeText(formatGeneral15(number, table_.Settings().decimalSeparator), value);
        break;
    }
    setValue(std::move(value));
}

std::int64_t TField::AsInteger() const {
    const FieldValue value = Value();
    if (value.isNull)
        return 0;
    switch (kind_) {
    case ValueKind::Integer:
    case ValueKind::Date:
        return value.integer;
    case ValueKind::Float:
        // Rounds as SetAsFloat does for integer fields: 2.5 reads as 3.
        return static_cast<std::int64_t>(std::llround(value.number));
    default: {
        // A text must be a whole number here; the decimal separator plays no part, unlike in
        // floatOf.
        const auto number = parseInt64(value.text);
        if (!number)
            throw EConvertError(formatMessage(msgInvalidIntegerForField, {windows1252ToUtf8(value.text),
                                                                          windows1252ToUtf8(DisplayName())}));
        return *number;
    }
    }
}

void TField::SetAsInteger(std::int64_t number) {
    // Float fields use the number member, so SetAsFloat takes over, with its own check for a
    // closed table.
    if (kind_ == ValueKind::Float) {
        SetAsFloat(static_cast<double>(number));
        return;
    }
    if (!table_.Active())
        return;
    FieldValue value;
    value.isNull = false;
    if (kind_ == ValueKind::Integer || kind_ == ValueKind::Date)
        value.integer = number;
    else
        storeText(std::to_string(number), value);
    setValue(std::move(value));
}

Day TField::AsDate() const {
    return dateOf(Value());
}

Day TField::dateOf(const FieldValue& value) const {
    // NULL gives day 0, which is also a real date; check IsNull where the difference matters.
    if (value.isNull)
        return Day{};
    // An integer field holds a day number, as SetAsDate stores it.
    if (kind_ == ValueKind::Date || kind_ == ValueKind::Integer)
        return Day{std::chrono::days{value.integer}};
    if (kind_ == ValueKind::Float) {
        // A number far beyond any date stays beyond every date rather than overflowing.
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        // Clamping must come before the cast, because converting a double outside the 32-bit range
        // is undefined. 45000.75 gives day 45000, and 1e300 gives 2147483647.
        const double day = std::clamp(std::floor(value.number), lowest, highest);
        return Day{std::chrono::days{static_cast<std::int32_t>(day)}};
    }
    const auto day = parseDate(value.text, table_.Settings().dateSeparator);
    if (!day)
        throw EConvertError(formatMessage(msgInvalidDate, {windows1252ToUtf8(value.text)}));
    return *day;
}

void TField::SetAsDate(Day day) {
    if (!table_.Active())
        return;
    FieldValue value;
    value.isNull = false;
    // The same day number goes into integer, date and float fields, so dateOf can read back any of
    // them.
    if (kind_ == ValueKind::Date || kind_ == ValueKind::Integer)
        value.integer = day.time_since_epoch().count();
    else if (kind_ == ValueKind::Float)
        value.number = static_cast<double>(day.time_since_epoch().count());
    else
        storeText(formatDate(day, table_.Settings().dateSeparator), value);
    setValue(std::move(value));
}

Variant TField::AsVariant() const {
    const FieldValue value = Value();
    // Here NULL keeps its identity as an empty variant, where the typed reads turn it into 0 or
    // day 0.
    if (value.isNull)
        return std::monostate{};
    switch (kind_) {
    case ValueKind::Date:
        return Day{std::chrono::days{value.integer}};
    case ValueKind::Float:
        return value.number;
    case ValueKind::Integer:
        return value.integer;
    case ValueKind::Binary:
        return FileText::fromBytes(decodeSixBit(value.text));
    default:
        return FileText::fromBytes(value.text);
    }
}

// Chooses the setter by the type the variant holds, not by the field's kind. Only texts need extra
// work, because their errors differ from those of SetAsString.
void TField::SetAsVariant(const Variant& variant) {
    if (std::holds_alternative<std::monostate>(variant)) {
        Clear();
        return;
    }
    if (const auto* text = std::get_if<FileText>(&variant)) {
        // A text is converted by the locale's rules, as typing it would.
        if (kind_ == ValueKind::Text || kind_ == ValueKind::Binary || kind_ == ValueKind::Opaque) {
            // Any text fits these kinds, an empty one included, so none of the stricter checks
            // below apply.
            SetAsString(*text);
            return;
        }
        if (!table_.Active())
            return;
        // parseText would turn the empty text into NULL; as a variant it is an invalid date.
        if (text->empty() && kind_ == ValueKind::Date)
            throw EConvertError(formatMessage(msgInvalidDate, {""}));
        FieldValue value;
        try {
            parseText(text->bytes(), table_.Settings(), value);
        } catch (const EConvertError&) {
            // Dates keep the message that quotes the text; for numbers it is replaced by one that
            // names only the field.
            if (kind_ == ValueKind::Date)
                throw;
            throw EConvertError(formatMessage(msgInvalidValueForField, {windows1252ToUtf8(DisplayName())}));
        }
        // Reached with an empty text for a number field, which parseText accepts as NULL but a
        // variant may not use to clear the field.
        if (value.isNull)
            throw EConvertError(formatMessage(msgInvalidValueForField, {windows1252ToUtf8(DisplayName())}));
        setValue(std::move(value));
    } else if (const auto* number = std::get_if<double>(&variant)) {
        SetAsFloat(*number);
    } else if (const auto* integer = std::get_if<std::int64_t>(&variant)) {
        SetAsInteger(*integer);
    } else {
        // Day is the one alternative left after the tests above; a new one added to Variant would
        // make std::get throw here.
        SetAsDate(std::get<Day>(variant));
    }
}

void TField::Clear() {
    if (!table_.Active())
        return;
    // A default FieldValue is NULL. It passes the same read-only and state checks as any other
    // value.
    setValue(FieldValue{});
}
