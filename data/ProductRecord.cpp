/*
 * Reads and writes a product's name and unit through a table's typed fields, with nullopt standing
 * for null. ProductFields looks both fields up once, and the two free functions wrap it for a
 * single record.
 */
#include "data/ProductRecord.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TypedValues.h"

ProductFields::ProductFields(TMemTable& products)
    : table_(products), name_(products.FindField(ProductFieldName::Nombre)),
      unit_(products.FindField(ProductFieldName::Tipo)) {}

TField& ProductFields::nameField() const {
    // A null pointer means the constructor did not find the field; FieldByName then raises the
    // error.
    return name_ ? *name_ : table_.FieldByName(ProductFieldName::Nombre);
}

TField& ProductFields::unitField() const {
    return unit_ ? *unit_ : table_.FieldByName(ProductFieldName::Tipo);
}

std::optional<FileText> ProductFields::name() const {
    return optionalText(nameField());
}

std::optional<FileText> ProductFields::unit() const {
    return optionalText(unitField());
}

void ProductFields::write(const ProductRecord& record) const {
    setOptionalText(nameField(), record.name);
    setOptionalText(unitField(), record.unit);
}

ProductRecord readProduct(TMemTable& products) {
    // Repeats the name lookups on each call, so a walk over many products should keep one
    // ProductFields.
    return ProductFields(products).read();
}

void writeProduct(TMemTable& products, const ProductRecord& record) {
    ProductFields(products).write(record);
}
