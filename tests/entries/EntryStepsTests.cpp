#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "tests/common/DataFileHeaders.h"
#include "data/Errors.h"
#include "entries/core/EditingSteps.h"
#include "entries/core/IntakeSteps.h"
#include "entries/core/MovementFile.h"
#include "entries/core/OtherMovementStep.h"
#include "entries/core/SaleStep.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::string& header = data_file_headers::movements;

// Record lines of a movement file, without the header, for compact expectations.
std::vector<std::string> recordLines(const std::string& path) {
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    std::vector<std::string> lines;
    std::size_t start = header.size();
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class EntrySteps : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.file("Movimientos.DATA");
    TMemTable movements{"TablaMovimientos"};

    void reload() { reloadMovements(movements, file); }
    void selectRow(int index) { movements.MoveTo(index); }
};

TEST_F(EntrySteps, ExpenseCreatesTheFileAndTheTwinsDifferOnlyInType) {
    reload();
    recordOtherMovement(movements, "05/03/2001", "Gasoil", 120.5, "G", file);
    reload();
    recordOtherMovement(movements, "05/03/2001", "Gasoil", 120.5, "O", file);
    EXPECT_THAT(recordLines(file), ElementsAre("\"05/03/2001\",\"G\",\"Gasoil\",\"0\",\"0\",\"0\",\"120.5\",",
                                               "\"05/03/2001\",\"O\",\"Gasoil\",\"0\",\"0\",\"0\",\"120.5\""));
}

TEST_F(EntrySteps, InvalidDatesChangeNothing) {
    reload();
    recordOtherMovement(movements, "01/01/2001", "A", 1, "G", file);
    const std::string before = readBytes(file);
    for (const char* date : {"31/02/2024", "  /  /    ", ""}) {
        try {
            recordOtherMovement(movements, date, "B", 2, "G", file);
            FAIL() << date;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(date) + "' no es una fecha válida");
        }
        EXPECT_EQ(movements.RecordCount(), 1);
        EXPECT_EQ(movements.State(), TDataSetState::dsBrowse);
    }
    EXPECT_THROW(recordIntake(movements, "32/01/2001", 5, "Trigo", file), EConvertError);
    EXPECT_EQ(readBytes(file), before);
}

TEST_F(EntrySteps, DescriptionIsCutTo40Characters) {
    reload();
    recordOtherMovement(movements, "05/03/2001", std::string(45, 'd'), 0, "O", file);
    EXPECT_EQ(recordLines(file)[0], "\"05/03/2001\",\"O\",\"" + std::string(40, 'd') + "\",\"0\",\"0\",\"0\",\"0\"");
}

TEST_F(EntrySteps, IntakeThenTwoSalesKeepTheIntakeConsistent) {
    reload();
    recordIntake(movements, "05/03/2001", 1500, "Trigo", file);
    for (const auto& [quantity, price] : {std::pair{200.0, 12.0}, std::pair{300.0, 10.0}}) {
        reload();
        selectRow(0);
        EXPECT_EQ(recordSale(movements, quantity, price, "10/03/2001", file), SaleResult::Recorded);
    }
    EXPECT_THAT(recordLines(file), ElementsAre("\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\",",
                                               "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\",",
                                               "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\""));
}

TEST_F(EntrySteps, StockCheckAllowsExactlyWhatIsLeft) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Patata\",\"10\",\"4\",\"0\",\"8\",\r\n"
                              "\"02/01/2020\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"50\"\r\n");
    const std::string before = readBytes(file);
    reload();
    EXPECT_EQ(recordSale(movements, 6.001, 2, "03/01/2020", file), SaleResult::ExceedsStock);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(movements.RecordCount(), 2);
    selectRow(1); // an expense has nothing to sell, but a sale of 0 passes
    EXPECT_EQ(recordSale(movements, 1, 2, "03/01/2020", file), SaleResult::ExceedsStock);
    EXPECT_EQ(recordSale(movements, 0, 2, "03/01/2020", file), SaleResult::Recorded);
    reload();
    EXPECT_EQ(recordSale(movements, 6, 2.5, "03/01/2020", file), SaleResult::Recorded);
    EXPECT_THAT(recordLines(file), ElementsAre("\"01/01/2020\",\"I\",\"Patata\",\"10\",\"10\",\"0\",\"23\",",
                                               "\"02/01/2020\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"50\",",
                                               "\"03/01/2020\",\"V\",\"Abono\",\"0\",\"0\",\"2\",\"0\",",
                                               "\"03/01/2020\",\"V\",\"Patata\",\"0\",\"6\",\"2.5\",\"15\""));
}

TEST_F(EntrySteps, SaleAddsTheSameTotalItRecords) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\"\r\n");
    reload();
    ASSERT_EQ(recordSale(movements, 0.1, 0.7, "03/01/2020", file), SaleResult::Recorded);
    movements.First();
    const double added = movements.FieldByName("PRECIOTOT").AsFloat();
    movements.Last();
    EXPECT_EQ(movements.FieldByName("PRECIOTOT").AsFloat(), added);
    EXPECT_EQ(added, 0.1 * 0.7);
}

TEST_F(EntrySteps, SaleWithoutASelectableMovementOrValuesIsAConversionError) {
    reload();
    try {
        recordSale(movements, 1, 1, "01/01/2020", file);
        FAIL();
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'' no es un valor de coma flotante válido");
    }
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",,\"0\",\"0\"\r\n");
    reload();
    EXPECT_THROW(recordSale(movements, 1, 1, "01/01/2020", file), EConvertError);
    EXPECT_THROW(recordSale(movements, 1, 1, "", file), EConvertError);
    EXPECT_FALSE(std::filesystem::exists(folder.file("x")));
}

TEST_F(EntrySteps, PartlyReadFileIsNeverSavedOver) {
    const std::string broken = header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\",\r\n"
                                        "\"99/99/2020\",\"G\",\"roto\",\"0\",\"0\",\"0\",\"1\",\r\n"
                                        "\"02/01/2020\",\"G\",\"perdido si se guarda\",\"0\",\"0\",\"0\",\"1\"\r\n";
    writeBytes(file, broken);
    EXPECT_THROW(reload(), EConvertError);
    EXPECT_EQ(movements.RecordCount(), 1);
    const auto refused = [&](auto&& step) {
        try {
            step();
            ADD_FAILURE() << "saved a partly read file";
        } catch (const ZalvoError& error) {
            EXPECT_THAT(error.what(), HasSubstr("no se pudo leer entero"));
        }
        EXPECT_EQ(readBytes(file), broken);
    };
    refused([&] { recordOtherMovement(movements, "01/01/2020", "x", 1, "G", file); });
    refused([&] { recordIntake(movements, "01/01/2020", 1, "x", file); });
    refused([&] { recordSale(movements, 1, 1, "01/01/2020", file); });
    refused([&] { writeBackEdits(movements, file); });

    TMemTable editing("TablaMovimientos");
    const auto message = reloadForEditing(editing, file);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "'99/99/2020' no es una fecha válida");
    refused([&] { writeBackEdits(editing, file); });

    // Once the file is mended, a reload reads it whole and saving works again.
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\"\r\n");
    reload();
    recordOtherMovement(movements, "01/01/2020", "x", 1, "G", file);
    EXPECT_EQ(recordLines(file).size(), 2u);
}

TEST_F(EntrySteps, EditingReloadNeedsTheFileAndWriteBackPacks) {
    TMemTable editing("TablaMovimientos");
    editing.addFields(RecordLayouts::movement());
    editing.Open();
    try {
        reloadForEditing(editing, file);
        FAIL();
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(),
                     "TablaMovimientos: No se puede realizar esta operación en una fuente de datos cerrada");
    }
    writeBytes(file, header + "\"01/01/2020\",\"G\",\"A\",\"0\",\"0\",\"0\",\"1\",\r\n"
                              "\"02/01/2020\",\"G\",\"B\",\"0\",\"0\",\"0\",\"2\",\r\n"
                              "\"03/01/2020\",\"G\",\"C\",\"0\",\"0\",\"0\",\"3\"\r\n");
    EXPECT_FALSE(reloadForEditing(editing, file));
    EXPECT_EQ(editing.FieldByName("DESC").AsString(), "A");
    editing.Delete();
    editing.Edit();
    editing.FieldByName("PRECIOTOT").SetAsString("22,5"); // still pending: write-back posts it
    writeBackEdits(editing, file);
    EXPECT_THAT(recordLines(file), ElementsAre("\"02/01/2020\",\"G\",\"B\",\"0\",\"0\",\"0\",\"22.5\",",
                                               "\"03/01/2020\",\"G\",\"C\",\"0\",\"0\",\"0\",\"3\""));
}

TEST_F(EntrySteps, CatalogueIsPackedSortedAndAbandonedRowsDropped) {
    const std::string products = folder.file("Productos.DATA");
    auto catalogue = openTable(RecordLayouts::product(), "TablaProductos");
    catalogue->SortFields = "NOMBRE";
    loadCatalogue(*catalogue, products); // no file: stays empty
    appendProduct(*catalogue, "Trigo", "K");
    appendProduct(*catalogue, "avena", "K");
    appendProduct(*catalogue, "Borrar");
    appendProduct(*catalogue, "Berza");
    catalogue->MoveTo(2); // Borrar
    catalogue->Delete();
    catalogue->Insert(); // left untouched: not saved
    applyCatalogue(*catalogue, products);
    EXPECT_EQ(readBytes(products).substr(readBytes(products).find("\"NOMBRE\",\"TIPO\",\r\n") + 18),
              "\"Trigo\",\"K\",\r\n\"avena\",\"K\",\r\n\"Berza\",\"U\"\r\n");
    TMemTable reloaded("TablaProductos");
    reloaded.SortFields = "NOMBRE";
    loadCatalogue(reloaded, products);
    EXPECT_THAT(columnValues(reloaded), ElementsAre("avena", "Berza", "Trigo"));
    EXPECT_EQ(currentProductName(reloaded), "Trigo"); // the file's first record stays current
}

TEST(UnitCaption, OnlyAnExactKMeansKilograms) {
    EXPECT_EQ(unitCaptionFor("K"), "Kil\xF3gramos:");
    for (const char* unit : {"U", "k", "", "KK"})
        EXPECT_EQ(unitCaptionFor(unit), "Unidades:") << unit;
}

} // namespace
