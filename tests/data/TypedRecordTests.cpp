// The typed movement and product records: the one place that reads and writes those fields by name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/Errors.h"
#include "data/MovementRecord.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "tests/data/TableFixtures.h"

namespace {

Day day(int y, int m, int d) {
    return *makeDay(y, m, d);
}

// The chart's scan reads a movement's values by column position: the columns must be the layout's.
TEST(TypedRecords, ColumnsAreTheLayoutsFieldsInOrder) {
    const auto& layout = RecordLayouts::movement();
    ASSERT_EQ(layout.size(), movementColumnCount);
    for (std::size_t c = 0; c < movementColumnCount; ++c)
        EXPECT_EQ(layout[c].name, fieldNameOf(static_cast<MovementColumn>(c))) << c;
}

TEST(TypedRecords, MovementRoundTripsEveryFieldAndItsAbsence) {
    auto table = openTable(RecordLayouts::movement());
    const MovementRecord full{day(2023, 3, 5), FileText("I"), FileText("Trigo"), 1500.5, 200, 0.125, -3e-7};
    const MovementRecord nothing{};
    // An empty text is a value, not the absence of one.
    const MovementRecord emptyTexts{day(1, 1, 1), FileText(), FileText(), 0.0, std::nullopt, 0.0, 0.0};
    for (const MovementRecord& record : {full, nothing, emptyTexts}) {
        table->Append();
        writeMovement(*table, record);
        table->Post();
        EXPECT_EQ(readMovement(*table), record);
    }
    // The walk by position reads the same values, absences and empty texts alike.
    const MovementColumns columns(*table);
    EXPECT_EQ(columns.at(0), full);
    EXPECT_EQ(columns.at(1), nothing);
    EXPECT_EQ(columns.at(2), emptyTexts);
    // Writing nullopt over a value clears it.
    table->First();
    table->Edit();
    writeMovement(*table, nothing);
    table->Post();
    table->First();
    for (int f = 0; f < table->FieldCount(); ++f)
        EXPECT_TRUE(table->Fields(f).IsNull()) << f;
    table->Last();
    EXPECT_FALSE(table->FieldByName("TIPO").IsNull());
    EXPECT_EQ(table->FieldByName("TIPO").AsString(), FileText());
}

TEST(TypedRecords, WritesAreCutAsTheTableStoresThem) {
    auto table = openTable(RecordLayouts::movement());
    table->Append();
    writeMovement(*table,
                  {std::nullopt, FileText("VV"), FileText::fromBytes(std::string(50, 'x')), {}, {}, {}, {}});
    table->Post();
    EXPECT_EQ(readMovement(*table).description, FileText::fromBytes(std::string(40, 'x')));
}

// A file may define the fields in any order and case: they are found by name, ignoring case.
TEST(TypedRecords, FieldsAreFoundByNameIgnoringCaseInAnyOrder) {
    TMemTable table("TablaMovimientos");
    table.addFields({{"preciotot", FieldType::Float, 0, false},
                     {"Desc", FieldType::String, 40, false},
                     {"FECHA", FieldType::Date, 0, false},
                     {"tipo", FieldType::String, 2, false},
                     {"PESO", FieldType::Float, 0, false},
                     {"VENDIDO", FieldType::Float, 0, false},
                     {"PRECIOUNI", FieldType::Float, 0, false}});
    table.Open();
    const MovementRecord record{day(2024, 2, 29), FileText("G"), FileText("Luz"), 0.0, 0.0, 0.0, 99.5};
    table.Append();
    writeMovement(table, record);
    table.Post();
    EXPECT_EQ(table.Fields(0).AsFloat(), 99.5);
    EXPECT_EQ(table.Fields(1).AsString(), FileText("Luz"));
    EXPECT_EQ(readMovement(table), record);
    EXPECT_EQ(MovementColumns(table).at(0), record);
}

// A missing field fails only when it is used, with the table's own field-not-found error.
TEST(TypedRecords, MissingFieldFailsWhenUsedWithTheTablesError) {
    TMemTable table("TablaMovimientos");
    table.addFields({{"FECHA", FieldType::Date, 0, false}, {"TIPO", FieldType::String, 2, false}});
    table.Open();
    table.Append();
    table.FieldByName("TIPO").SetAsString("I");
    table.Post();
    const MovementFields fields(table);
    EXPECT_EQ(fields.type(), FileText("I"));
    EXPECT_EQ(fields.date(), std::nullopt);
    EXPECT_EQ(fields.find(MovementColumn::Peso), nullptr);
    try {
        fields.read();
        FAIL() << "a movement without DESC was read";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "TablaMovimientos: Campo 'DESC' no encontrado");
    }
    // The walk by position finds its fields before it reads: the same error, at once.
    try {
        const MovementColumns columns(table);
        FAIL() << "a walk over a table without DESC began";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "TablaMovimientos: Campo 'DESC' no encontrado");
    }
}

TEST(TypedRecords, NumberOfPicksTheNumericMember) {
    MovementRecord record;
    const struct {
        MovementColumn column;
        std::optional<double> MovementRecord::*member;
    } cases[] = {{MovementColumn::Peso, &MovementRecord::peso},
                 {MovementColumn::Vendido, &MovementRecord::vendido},
                 {MovementColumn::PrecioUni, &MovementRecord::precioUni},
                 {MovementColumn::PrecioTot, &MovementRecord::precioTot}};
    for (const auto& c : cases)
        EXPECT_EQ(&numberOf(record, c.column), &(record.*c.member)) << fieldNameOf(c.column);
    EXPECT_THROW(numberOf(record, MovementColumn::Desc), std::logic_error);
}

TEST(TypedRecords, ProductRoundTripsAndReadsTheLayoutsFields) {
    auto table = openTable(RecordLayouts::product());
    for (const ProductRecord& product :
         {ProductRecord{FileText("Trigo"), FileText("K")}, ProductRecord{FileText(), std::nullopt}}) {
        table->Append();
        writeProduct(*table, product);
        table->Post();
        EXPECT_EQ(readProduct(*table), product);
    }
    table->First();
    EXPECT_EQ(table->Fields(0).AsString(), FileText("Trigo"));
    EXPECT_EQ(table->Fields(1).AsString(), FileText("K"));
}

} // namespace
