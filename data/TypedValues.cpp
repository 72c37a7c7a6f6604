/*
 * Maps a field's null state to and from std::optional. The readers test isNull before converting,
 * so a null is not mistaken for a zero or an empty text, and the setters call Clear() for nullopt.
 */
#include "data/TypedValues.h"

#include "data/TField.h"

std::optional<Day> optionalDate(const TField& field) {
    const FieldValue value = field.Value();
    if (value.isNull)
        return std::nullopt;
    return field.dateOf(value);
}

std::optional<FileText> optionalText(const TField& field) {
    FieldValue value = field.Value();
    if (value.isNull)
        return std::nullopt;
    // These two kinds take their bytes straight from value.text, which is moved out and so needs a
    // non-const value; other kinds go through AsString().
    if (field.Kind() == ValueKind::Text || field.Kind() == ValueKind::Opaque)
        return FileText::fromBytes(std::move(value.text));
    return field.AsString();
}

std::optional<double> optionalNumber(const TField& field) {
    const FieldValue value = field.Value();
    if (value.isNull)
        return std::nullopt;
    return field.floatOf(value);
}

void setOptionalDate(TField& field, const std::optional<Day>& day) {
    if (day)
        field.SetAsDate(*day);
    else
        field.Clear();
}

void setOptionalText(TField& field, const std::optional<FileText>& text) {
    if (text)
        field.SetAsString(*text);
    else
        field.Clear();
}

void setOptionalNumber(TField& field, const std::optional<double>& number) {
    if (number)
        field.SetAsFloat(*number);
    else
        field.Clear();
}
