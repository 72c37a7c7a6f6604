#pragma once

#include <optional>

#include "data/FileText.h"

class TField;
class TMemTable;

// One product of the catalogue as its table holds it; a field without value is nullopt.
struct ProductRecord {
    std::optional<FileText> name; // NOMBRE
    std::optional<FileText> unit; // TIPO: "U" or "K"

    bool operator==(const ProductRecord&) const = default;
};

// The product fields of one table, found by name once; as MovementFields for movements.
class ProductFields {
public:
    explicit ProductFields(TMemTable& products);

    std::optional<FileText> name() const;
    std::optional<FileText> unit() const;
    ProductRecord read() const { return {name(), unit()}; }
    // Sets both fields of the pending record; nullopt clears.
    void write(const ProductRecord& record) const;

    // The field itself, raising the table's field-not-found error when the table lacks it.
    TField& nameField() const;
    TField& unitField() const;

private:
    TMemTable& table_;
    TField* name_;
    TField* unit_;
};

ProductRecord readProduct(TMemTable& products);
void writeProduct(TMemTable& products, const ProductRecord& record);
