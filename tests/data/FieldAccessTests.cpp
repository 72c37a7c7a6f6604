/*
 * Checks how typed fields take and give back text, numbers, dates and variants. The movement tests
 * share a fixture that opens a table and appends a record, so they write into a pending record,
 * and one of them posts it to read the stored value. The integer tests open a table of another
 * layout and do their own Append, Post and Edit. Conversions run both ways, and bad text must
 * throw without harming the record being edited.
 */
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "data/Errors.h"

namespace {

using namespace std::chrono;

class MovementFields : public ::testing::Test {
protected:
    // Append leaves the table in dsInsert, which lets the tests set fields at once without calling
    // Edit.
    void SetUp() override {
        table = openTable(RecordLayouts::movement(), "TablaMovimientos");
        table->Append();
    }
    TField& field(const char* name) { return table->FieldByName(name); }
    std::unique_ptr<TMemTable> table;
};

TEST_F(MovementFields, TextIsCutToTheFieldSizeAndAtByteZero) {
    // DESC holds 40 bytes, so of the 50 written the last ten are dropped without an error.
    field("DESC").SetAsString(FileText::fromBytes(std::string(50, 'x')));
    EXPECT_EQ(field("DESC").AsString().bytes(), std::string(40, 'x'));
    // The length 5 has to be given: built from the literal alone, the string would end at the zero
    // byte and the field would never see the rest.
    field("DESC").SetAsString(FileText::fromBytes(std::string("ab\0cd", 5)));
    EXPECT_EQ(field("DESC").AsString().bytes(), "ab");
    field("DESC").SetAsString("");
    EXPECT_FALSE(field("DESC").IsNull()); // an empty text is a value
}

TEST_F(MovementFields, EmptyTextMakesNumbersAndDatesNull) {
    field("PESO").SetAsString("12,5");
    EXPECT_DOUBLE_EQ(field("PESO").AsFloat(), 12.5);
    field("PESO").SetAsString("");
    EXPECT_TRUE(field("PESO").IsNull());
    // A null number reads as 0.0 and as empty text, so only IsNull tells it from a stored zero.
    EXPECT_EQ(field("PESO").AsFloat(), 0.0);
    EXPECT_EQ(field("PESO").AsString().bytes(), "");
    // A date is set first so that the empty text has something to clear.
    field("FECHA").SetAsString("05/03/2001");
    field("FECHA").SetAsString("");
    EXPECT_TRUE(field("FECHA").IsNull());
}

TEST_F(MovementFields, TextFormsFollowTheRegionalSettings) {
    field("PRECIOTOT").SetAsString("2400,75");
    field("FECHA").SetAsString("5/3/2001");
    EXPECT_EQ(field("PRECIOTOT").AsString().bytes(), "2400,75");
    EXPECT_EQ(field("FECHA").AsString().bytes(), "05/03/2001");
    // The values are already stored when the settings change, so the text is made anew at each
    // read: 2400,75 turns into 2400.75 and the slashes of the date into hyphens.
    table->setSettings({'.', ',', '-'});
    EXPECT_EQ(field("PRECIOTOT").AsString().bytes(), "2400.75");
    EXPECT_EQ(field("FECHA").AsString().bytes(), "05-03-2001");
}

TEST_F(MovementFields, InvalidTextIsRefusedWithTheFieldMessageAndKeepsThePendingRecord) {
    field("DESC").SetAsString("Trigo");
    try {
        // The text has the right form but February has no day 31, so the calendar is checked too.
        // This message leaves out the field, while those for numbers name it.
        field("FECHA").SetAsString("31/02/2024");
        FAIL();
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "'31/02/2024' no es una fecha válida");
    }
    try {
        field("PESO").SetAsString("12a");
        FAIL();
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "'12a' no es un valor de coma flotante válido para el campo 'PESO'");
    }
    try {
        field("PESO").SetAsString(
            FileText::fromBytes("12\xBA")); // Windows-1252 text is quoted in UTF-8 in the message
        FAIL();
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "'12º' no es un valor de coma flotante válido para el campo 'PESO'");
    }
    // Three refusals later the insert is still pending, the earlier DESC is intact and PESO has
    // taken no part of "12a".
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(field("DESC").AsString().bytes(), "Trigo");
    EXPECT_TRUE(field("PESO").IsNull());
}

TEST_F(MovementFields, VariantsCarryNullAndConvertTexts) {
    EXPECT_TRUE(isNullVariant(field("VENDIDO").AsVariant()));
    field("VENDIDO").SetAsVariant(FileText("200"));
    EXPECT_EQ(std::get<double>(field("VENDIDO").AsVariant()), 200.0);
    field("FECHA").SetAsVariant(FileText("10/03/2001"));
    // std::get throws when the variant holds another type, so this also checks that a date field
    // gives a Day.
    EXPECT_EQ(std::get<Day>(field("FECHA").AsVariant()), Day{2001y / March / 10});
    field("DESC").SetAsVariant(12.5);
    // A number put into a text field is written with the decimal comma of the settings in force.
    EXPECT_EQ(std::get<FileText>(field("DESC").AsVariant()).bytes(), "12,5");
    field("DESC").SetAsVariant(std::monostate{});
    EXPECT_TRUE(field("DESC").IsNull());
    EXPECT_THROW(field("PESO").SetAsVariant(FileText("mucho")), EConvertError);
    // Unlike SetAsString, where empty text makes a date null, an empty text inside a variant is a
    // conversion error; null is passed as std::monostate.
    EXPECT_THROW(field("FECHA").SetAsVariant(FileText("")), EConvertError);
}

TEST_F(MovementFields, DatesKeepOnlyTheDay) {
    field("FECHA").SetAsDate(Day{2024y / February / 29});
    table->Post();
    EXPECT_EQ(field("FECHA").AsDate(), Day{2024y / February / 29});
    EXPECT_EQ(field("FECHA").AsString().bytes(), "29/02/2024");
}

// SetAsDate stores a day number in an integer field; AsDate must give that day back.
TEST(IntegerFields, HoldADayAsItsNumber) {
    auto table = openTable(RecordLayouts::chartYear(), "TablaTemporal");
    table->Append();
    table->FieldByName("ANIO").SetAsDate(Day{2005y / March / 5});
    table->Post();
    EXPECT_EQ(table->FieldByName("ANIO").AsDate(), Day{2005y / March / 5});
    // Reads the day from the stored record's raw value, which must agree with reading it through
    // the current record.
    EXPECT_EQ(table->FieldByName("ANIO").dateOf(table->valueAt(0, 0)), Day{2005y / March / 5});
}

TEST(IntegerFields, ReadAndSetAsTextAndNumbers) {
    auto table = openTable(RecordLayouts::chartYear(), "TablaTemporal");
    table->Append();
    table->FieldByName("ANIO").SetAsString("2005");
    table->FieldByName("VALOR").SetAsFloat(1234.5);
    table->Post();
    EXPECT_EQ(table->FieldByName("ANIO").AsInteger(), 2005);
    EXPECT_EQ(table->FieldByName("ANIO").AsString().bytes(), "2005");
    // Post ended the insert, so the record is opened again before the next writes. The first text
    // has a fraction, and the second is beyond the 2147483647 that a 32-bit integer can hold.
    table->Edit();
    EXPECT_THROW(table->FieldByName("ANIO").SetAsString("2005,5"), EConvertError);
    EXPECT_THROW(table->FieldByName("ANIO").SetAsString("99999999999"), EConvertError);
}

} // namespace
