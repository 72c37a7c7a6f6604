#pragma once

#include <optional>

#include "data/FileText.h"
#include "data/ValueText.h"

class TField;

// A field's value in the current record as its typed access reads it (AsDate, AsString, AsFloat), and
// nullopt when it has none; each reads the record once.
std::optional<Day> optionalDate(const TField& field);
std::optional<FileText> optionalText(const TField& field);
std::optional<double> optionalNumber(const TField& field);

// Sets the field of the pending record through its typed setter, or clears it for nullopt.
void setOptionalDate(TField& field, const std::optional<Day>& day);
void setOptionalText(TField& field, const std::optional<FileText>& text);
void setOptionalNumber(TField& field, const std::optional<double>& number);
