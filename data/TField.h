#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "data/FieldTypes.h"
#include "data/FieldValue.h"
#include "data/FileText.h"

class TMemTable;
struct RegionalSettings;

// A field object of a table: its definition, its display properties, and typed access to the value it
// has in the table's current record (the pending one while editing). Reads of a closed table give NULL
// and writes are ignored; writes outside edit or insert raise the table's error.
class TField {
public:
    TField(TMemTable& table, FieldDef def);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    ValueKind Kind() const { return kind_; }
    int Size() const { return def_.size; }
    const FieldDef& Def() const { return def_; }
    int Index() const { return index_; }

    // Display properties. An empty label shows the field name; a width of 0 means the default width.
    const std::string& DisplayLabel() const { return displayLabel_; }
    void setDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
    const std::string& EditMask() const { return editMask_; }
    void setEditMask(std::string mask) { editMask_ = std::move(mask); }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    const std::string& DisplayName() const { return displayLabel_.empty() ? def_.name : displayLabel_; }
    int DisplayWidth() const;
    void setDisplayWidth(int width) { displayWidth_ = width; }

    bool IsNull() const;
    FieldValue Value() const;

    // The value's text under the table's regional settings, as the file's encoding holds it.
    FileText AsString() const;
    void SetAsString(const FileText& text);
    double AsFloat() const;
    void SetAsFloat(double value);
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t value);
    Day AsDate() const;
    void SetAsDate(Day day);
    Variant AsVariant() const;
    void SetAsVariant(const Variant& value);
    void Clear();

    // The text of a value of this field under the given conventions; the file uses fixed ones.
    FileText textOf(const FieldValue& value, const RegionalSettings& settings) const;
    // A value of this field read as AsDate and AsFloat read the current one (NULL gives day 0 and 0);
    // a text that is no date or number throws the field's conversion error.
    Day dateOf(const FieldValue& value) const;
    double floatOf(const FieldValue& value) const;

private:
    std::string displayLabel_;
    std::string editMask_;
    int displayWidth_ = 0;
    bool readOnly_ = false;
    bool visible_ = true;
    friend class TMemTable;
    friend class TableTextReader;
    friend class FieldTextReader;
    // The parsing of a text under the given conventions (the reader's file bytes, or a FileText's);
    // throws the field's conversion error when the text is not a value of this type.
    void parseText(std::string_view text, const RegionalSettings& settings, FieldValue& out) const;
    // Sets the decoded text of a text or binary field, cut as stored.
    void storeText(std::string_view text, FieldValue& out) const;
    void setValue(FieldValue value);

    TMemTable& table_;
    FieldDef def_;
    ValueKind kind_;
    int index_ = -1;
};

// The concrete classes the windows design with; they differ only in their type.
class TStringField : public TField {
public:
    TStringField(TMemTable& table, std::string name, std::uint16_t size = 20)
        : TField(table, FieldDef{std::move(name), FieldType::String, size, false}) {}
};
class TDateField : public TField {
public:
    TDateField(TMemTable& table, std::string name)
        : TField(table, FieldDef{std::move(name), FieldType::Date, 0, false}) {}
};
class TFloatField : public TField {
public:
    TFloatField(TMemTable& table, std::string name)
        : TField(table, FieldDef{std::move(name), FieldType::Float, 0, false}) {}
};
class TIntegerField : public TField {
public:
    TIntegerField(TMemTable& table, std::string name)
        : TField(table, FieldDef{std::move(name), FieldType::Integer, 0, false}) {}
};
