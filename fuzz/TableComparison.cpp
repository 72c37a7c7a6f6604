/*
 * Compares two tables from the outside in: open state, field layout, field properties, record
 * count and then the values one by one. Later steps rely on earlier ones, since equal counts let
 * one index serve both tables. The first difference ends the process, so returning at all means
 * the tables agree.
 */
#include "fuzz/TableComparison.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/TMemTable.h"
#include "data/ValueText.h"

namespace {

[[noreturn]] void disagree(const std::string& what) {
    std::fprintf(stderr, "The tables differ: %s\n", what.c_str());
    std::abort();
}

// Gives the value a save and load would leave, by way of its 15-digit text: 0.30000000000000004
// becomes 0.3.
double savedValue(double value) {
    const auto parsed = parseDecimal(formatGeneral15(value), '.');
    if (!parsed)
        disagree("the 15-digit form of " + std::to_string(value) + " does not read back");
    return *parsed;
}

void requireSameValue(const TField& field, const FieldValue& a, const FieldValue& b, FloatAgreement floats,
                      const std::string& where) {
    // Nullness comes first because a null value has nothing to compare; once both sides match,
    // testing a alone is enough.
    if (a.isNull != b.isNull)
        disagree(where + ": NULL in one table only");
    if (a.isNull)
        return;
    switch (field.Kind()) {
    case ValueKind::Date:
    case ValueKind::Integer:
        if (a.integer != b.integer)
            disagree(where + ": " + std::to_string(a.integer) + " against " + std::to_string(b.integer));
        return;
    case ValueKind::Float: {
        // Only the first table's value is rounded, so under SavedRounded the table that was read
        // back must be passed second.
        const double expected = floats == FloatAgreement::Exact ? a.number : savedValue(a.number);
        if (expected != b.number)
            disagree(where + ": " + formatGeneral15(a.number) + " against " + formatGeneral15(b.number));
        return;
    }
    // Kinds other than dates, integers and floats are compared by their text.
    default:
        if (a.text != b.text)
            disagree(where + ": text '" + a.text + "' against '" + b.text + "'");
        return;
    }
}

} // namespace

void requireSameTables(const TMemTable& first, const TMemTable& second, FloatAgreement floats) {
    if (first.Active() != second.Active())
        disagree("one table is open, the other closed");
    if (first.FieldCount() != second.FieldCount())
        disagree("field counts " + std::to_string(first.FieldCount()) + " and " +
                 std::to_string(second.FieldCount()));
    if (first.FieldDefs() != second.FieldDefs())
        disagree("field definitions");
    for (int f = 0; f < first.FieldCount(); ++f) {
        const TField& a = first.Fields(f);
        const TField& b = second.Fields(f);
        // Visibility is left out: the file has no way to say a field is hidden.
        if (!(a.Def() == b.Def()) || a.DisplayName() != b.DisplayName() || a.EditMask() != b.EditMask() ||
            a.DisplayWidth() != b.DisplayWidth() || a.ReadOnly() != b.ReadOnly())
            disagree("properties of field " + std::to_string(f) + " '" + a.FieldName() + "'");
    }
    // Checked before the loops, which take their bounds from the first table and index both.
    if (first.RecordCount() != second.RecordCount())
        disagree("record counts " + std::to_string(first.RecordCount()) + " and " +
                 std::to_string(second.RecordCount()));
    for (int r = 0; r < first.RecordCount(); ++r)
        for (int f = 0; f < first.FieldCount(); ++f)
            requireSameValue(first.Fields(f), first.valueAt(r, f), second.valueAt(r, f), floats,
                             "record " + std::to_string(r) + " field " + std::to_string(f));
}
