/*
 * Tests the steps that record expenses, income, intakes and sales, write back edited movements and
 * save the product catalogue. Each step works on a table loaded from a file, changes it and saves
 * the whole file again, so the tests load, run the step and compare the bytes on disk. Many tests
 * cover refusals: invalid input, a file that was only partly read, a foreign or read-only file, or
 * a failed write must leave the file as it was. Steps that add a movement must also leave the
 * table unchanged when they fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <sys/stat.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "entries/core/EditingSteps.h"
#include "entries/core/IntakeSteps.h"
#include "entries/core/MovementFile.h"
#include "entries/core/OtherMovementStep.h"
#include "entries/core/SaleStep.h"
#include "tests/common/DataFileHeaders.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ForeignFiles.h"

#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::string& header = data_file_headers::movements;

// Record lines of a movement file, without the header, for compact expectations.
std::vector<std::string> recordLines(const std::string& path) {
    const std::string bytes = readBytes(path);
    // A non-fatal check, because the ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    std::vector<std::string> lines;
    std::size_t start = header.size();
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        // Skips the two bytes of the line end.
        start = end + 2;
    }
    return lines;
}

class EntrySteps : public ::testing::Test {
protected:
    // Must stay above file, whose initial value is built from it: members are initialised in the
    // order they are declared.
    TempFolder folder;
    std::string file = folder.file("Movimientos.DATA");
    TMemTable movements{"TablaMovimientos"};
    CopyKeeper keeper;

    void reload() { reloadMovements(movements, file); }
    void selectRow(int index) { movements.moveTo(index); }
};

// The first reload runs with no file and leaves an empty table that can be added to. In the saved
// file a comma ends every record but the last, so the expense gains one when the second movement
// is added.
TEST_F(EntrySteps, ExpenseCreatesTheFileAndTheTwinsDifferOnlyInType) {
    reload();
    recordOtherMovement(movements, "05/03/2001", "Gasoil", 120.5, "G", file, keeper);
    reload();
    recordOtherMovement(movements, "05/03/2001", "Gasoil", 120.5, "O", file, keeper);
    EXPECT_THAT(recordLines(file),
                ElementsAre("\"05/03/2001\",\"G\",\"Gasoil\",\"0\",\"0\",\"0\",\"120.5\",",
                            "\"05/03/2001\",\"O\",\"Gasoil\",\"0\",\"0\",\"0\",\"120.5\""));
}

// Covers an impossible day, a date mask left blank and an empty text. The message quotes the input
// as typed. The record count and the browse state show that no half-made record stays in the
// table.
TEST_F(EntrySteps, InvalidDatesChangeNothing) {
    reload();
    recordOtherMovement(movements, "01/01/2001", "A", 1, "G", file, keeper);
    const std::string before = readBytes(file);
    for (const char* date : {"31/02/2024", "  /  /    ", ""}) {
        try {
            recordOtherMovement(movements, date, "B", 2, "G", file, keeper);
            FAIL() << date;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(date) + "' no es una fecha válida");
        }
        EXPECT_EQ(movements.RecordCount(), 1);
        EXPECT_EQ(movements.State(), TDataSetState::dsBrowse);
    }
    EXPECT_THROW(recordIntake(movements, "32/01/2001", 5, "Trigo", file, keeper), EConvertError);
    EXPECT_EQ(readBytes(file), before);
}

// 45 characters go in and 40 are stored.
TEST_F(EntrySteps, DescriptionIsCutTo40Characters) {
    reload();
    recordOtherMovement(movements, "05/03/2001", FileText::fromBytes(std::string(45, 'd')), 0, "O", file,
                        keeper);
    EXPECT_EQ(recordLines(file)[0],
              "\"05/03/2001\",\"O\",\"" + std::string(40, 'd') + "\",\"0\",\"0\",\"0\",\"0\"");
}

// A sale changes two records: it adds one of type V and updates the intake it was made from.
// Selling 200 at 12 and 300 at 10 leaves the intake with 500 sold and a total of 2400 + 3000 =
// 5400.
TEST_F(EntrySteps, IntakeThenTwoSalesKeepTheIntakeConsistent) {
    reload();
    recordIntake(movements, "05/03/2001", 1500, "Trigo", file, keeper);
    for (const auto& [quantity, price] : {std::pair{200.0, 12.0}, std::pair{300.0, 10.0}}) {
        reload();
        // A sale applies to the current record, so the intake is selected again after each reload.
        selectRow(0);
        EXPECT_EQ(recordSale(movements, quantity, price, "10/03/2001", file, keeper), SaleResult::Recorded);
    }
    EXPECT_THAT(recordLines(file),
                ElementsAre("\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"500\",\"0\",\"5400\",",
                            "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\",",
                            "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"300\",\"10\",\"3000\""));
}

// The intake weighs 10 and has 4 sold, so 6 are left: 6.001 is refused and 6 passes. That sale
// brings the sold amount to 10 and the total to 8 + 6 * 2.5 = 23.
TEST_F(EntrySteps, StockCheckAllowsExactlyWhatIsLeft) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Patata\",\"10\",\"4\",\"0\",\"8\",\r\n"
                              "\"02/01/2020\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"50\"\r\n");
    const std::string before = readBytes(file);
    reload();
    EXPECT_EQ(recordSale(movements, 6.001, 2, "03/01/2020", file, keeper), SaleResult::ExceedsStock);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(movements.RecordCount(), 2);
    selectRow(1); // an expense has nothing to sell, but a sale of 0 passes
    EXPECT_EQ(recordSale(movements, 1, 2, "03/01/2020", file, keeper), SaleResult::ExceedsStock);
    EXPECT_EQ(recordSale(movements, 0, 2, "03/01/2020", file, keeper), SaleResult::Recorded);
    // Makes the intake current again. Without it the sale of 6 would be tried on the expense.
    reload();
    EXPECT_EQ(recordSale(movements, 6, 2.5, "03/01/2020", file, keeper), SaleResult::Recorded);
    EXPECT_THAT(recordLines(file), ElementsAre("\"01/01/2020\",\"I\",\"Patata\",\"10\",\"10\",\"0\",\"23\",",
                                               "\"02/01/2020\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"50\",",
                                               "\"03/01/2020\",\"V\",\"Abono\",\"0\",\"0\",\"2\",\"0\",",
                                               "\"03/01/2020\",\"V\",\"Patata\",\"0\",\"6\",\"2.5\",\"15\""));
}

// In binary, 0.1 * 0.7 is not exactly 0.07. The intake starts from a total of 0, so its sum and
// the new record must hold the very same double, which shows that neither was rounded separately.
TEST_F(EntrySteps, SaleAddsTheSameTotalItRecords) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\"\r\n");
    reload();
    ASSERT_EQ(recordSale(movements, 0.1, 0.7, "03/01/2020", file, keeper), SaleResult::Recorded);
    movements.First();
    const double added = movements.FieldByName("PRECIOTOT").AsFloat();
    movements.Last();
    EXPECT_EQ(movements.FieldByName("PRECIOTOT").AsFloat(), added);
    EXPECT_EQ(added, 0.1 * 0.7);
}

// With an empty table there is no current record to take amounts from, and the error is the one
// for converting an empty text to a number.
TEST_F(EntrySteps, SaleWithoutASelectableMovementOrValuesIsAConversionError) {
    reload();
    try {
        recordSale(movements, 1, 1, "01/01/2020", file, keeper);
        FAIL();
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'' no es un valor de coma flotante válido");
    }
    // Here the record exists but its VENDIDO is blank, which is refused with the same kind of
    // error.
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",,\"0\",\"0\"\r\n");
    reload();
    EXPECT_THROW(recordSale(movements, 1, 1, "01/01/2020", file, keeper), EConvertError);
    EXPECT_THROW(recordSale(movements, 1, 1, "", file, keeper), EConvertError);
    EXPECT_FALSE(std::filesystem::exists(folder.file("x")));
}

// Reading stops at the second record because of its date, so the table holds just the first.
// Saving that table would erase the other two from the file.
TEST_F(EntrySteps, PartlyReadFileIsNeverSavedOver) {
    const std::string broken = header +
                               "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\",\r\n"
                               "\"99/99/2020\",\"G\",\"roto\",\"0\",\"0\",\"0\",\"1\",\r\n"
                               "\"02/01/2020\",\"G\",\"perdido si se guarda\",\"0\",\"0\",\"0\",\"1\"\r\n";
    writeBytes(file, broken);
    EXPECT_THROW(reload(), EConvertError);
    EXPECT_EQ(movements.RecordCount(), 1);
    // Runs a step that must be refused for the partial read, then checks that the file still has
    // its original bytes.
    const auto refused = [&](auto&& step) {
        try {
            step();
            ADD_FAILURE() << "saved a partly read file";
        } catch (const ZalvoError& error) {
            EXPECT_THAT(error.what(), HasSubstr("no se pudo leer entero"));
        }
        EXPECT_EQ(readBytes(file), broken);
    };
    refused([&] { recordOtherMovement(movements, "01/01/2020", "x", 1, "G", file, keeper); });
    refused([&] { recordIntake(movements, "01/01/2020", 1, "x", file, keeper); });
    refused([&] { recordSale(movements, 1, 1, "01/01/2020", file, keeper); });
    refused([&] { writeBackEdits(movements, file, keeper); });

    TMemTable editing("TablaMovimientos");
    // This load returns the reader's message where reloadMovements throws it. The table is still
    // marked as partly read, so the write-back is refused as well.
    const auto message = reloadForEditing(editing, file);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "'99/99/2020' no es una fecha válida");
    refused([&] { writeBackEdits(editing, file, keeper); });

    // Once the file is mended, a reload reads it whole and saving works again.
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"0\",\"0\",\"0\"\r\n");
    reload();
    recordOtherMovement(movements, "01/01/2020", "x", 1, "G", file, keeper);
    EXPECT_EQ(recordLines(file).size(), 2u);
}

// Every step that saves the movement file or the catalogue, on a table loaded the way its window loads it.
struct SavingStep {
    const char* name;
    // Chooses the file name, the table name and the way of loading in refusalOf.
    bool catalogue;
    std::function<void(TMemTable&, const std::string&, CopyKeeper&)> run;
};

const std::vector<SavingStep>& savingSteps() {
    // The catalogue must stay last, because NoStepWritesIntoAFileOfAnotherLayout takes it with
    // back(). The name "sale of 0" is also compared in NoStepReplacesAFileThatHoldsNoTable.
    static const std::vector<SavingStep> steps = {
        {"expense", false,
         [](TMemTable& t, const std::string& f, CopyKeeper& keeper) {
             recordOtherMovement(t, "01/01/2020", "x", 1, "G", f, keeper);
         }},
        {"intake", false,
         [](TMemTable& t, const std::string& f, CopyKeeper& keeper) {
             recordIntake(t, "01/01/2020", 1, "Trigo", f, keeper);
         }},
        {"sale of 0", false,
         [](TMemTable& t, const std::string& f, CopyKeeper& keeper) {
             // A quantity of 0 passes the stock check on whichever record is current, so the step
             // goes on to the save.
             recordSale(t, 0, 1, "01/01/2020", f, keeper);
         }},
        {"editing write-back", false,
         [](TMemTable& t, const std::string& f, CopyKeeper& keeper) { writeBackEdits(t, f, keeper); }},
        {"catalogue", true,
         [](TMemTable& t, const std::string& f, CopyKeeper& keeper) { applyCatalogue(t, f, keeper); }},
    };
    return steps;
}

// Loads `bytes` as the step's window would (a reader error is what the window shows; the table keeps
// what was read) and runs the step; returns its refusal, or "(saved)".
std::string refusalOf(const SavingStep& step, const TempFolder& folder, const std::string& bytes) {
    const std::string file = folder.file(step.catalogue ? "Productos.DATA" : "Movimientos.DATA");
    writeBytes(file, bytes);
    TMemTable table(step.catalogue ? "TablaProductos" : "TablaMovimientos");
    try {
        // The catalogue table is given its fields and opened before loading, while reloadMovements
        // is handed a bare table.
        if (step.catalogue) {
            table.addFields(RecordLayouts::product());
            table.Open();
            loadCatalogue(table, file);
        } else {
            reloadMovements(table, file);
        }
    } catch (const ZalvoError&) {
    }
    std::string outcome = "(saved)";
    try {
        // A new keeper for each run, so nothing it remembers carries over from one step to the
        // next.
        CopyKeeper keeper;
        step.run(table, file, keeper);
    } catch (const ZalvoError& error) {
        outcome = error.what();
    }
    // Checked here once, so each test that expects a refusal also proves that the file kept its
    // bytes.
    if (outcome != "(saved)") {
        EXPECT_EQ(readBytes(file), bytes) << step.name << ": refused, yet the file was changed";
    }
    return outcome;
}

// An empty file counts as a fresh start and the steps save into it. The sale is the exception:
// with no record to sell from, it fails on converting an empty text before it gets to saving.
TEST_F(EntrySteps, NoStepReplacesAFileThatHoldsNoTable) {
    for (const auto& step : savingSteps())
        for (const auto& foreign : foreign_files::notTableFiles()) {
            const std::string outcome = refusalOf(step, folder, foreign.bytes);
            // Files the reader cannot take whole are refused for that; the others for what they are.
            if (outcome.find("no se pudo leer entero") == std::string::npos) {
                EXPECT_THAT(outcome, HasSubstr("no es un archivo de datos de Zalvo"))
                    << step.name << ", " << foreign.name;
            }
        }
    // Zero bytes, or no file at all, is where the first save goes.
    for (const auto& step : savingSteps())
        EXPECT_EQ(refusalOf(step, folder, ""), step.name == std::string("sale of 0")
                                                   ? "'' no es un valor de coma flotante válido"
                                                   : "(saved)")
            << step.name;
}

TEST_F(EntrySteps, NoStepWritesIntoAFileOfAnotherLayout) {
    for (const auto& step : savingSteps()) {
        // The layouts in this loop are for movement files, so the catalogue gets its own case
        // below.
        if (step.catalogue)
            continue;
        for (const auto& layout : foreign_files::foreignMovementLayouts())
            EXPECT_THAT(refusalOf(step, folder, layout.bytes), HasSubstr(layout.differs))
                << step.name << ", " << layout.name;
    }
    // Matches the product layout except for NOMBRE, which is 20 characters long instead of 40.
    // Saving into it could cut names, and the message must say which field differs and how.
    const std::string foreignCatalogue =
        "\"@@TABLEDEF START@@\"\r\n\"NOMBRE=String,20,\"\"NOMBRE\"\",\"\"\"\",20\"\r\n"
        "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n\"@@TABLEDEF "
        "END@@\"\r\n\"NOMBRE\",\"TIPO\",\r\n\"Trigo\",\"K\"\r\n";
    EXPECT_THAT(
        refusalOf(savingSteps().back(), folder, foreignCatalogue),
        HasSubstr("Productos.DATA no tiene los campos de Zalvo: el campo 1 es NOMBRE=String,20 y debería ser "
                  "NOMBRE=String,40"));
}

TEST_F(EntrySteps, NoStepReplacesAReadOnlyFile) {
    for (const auto& step : savingSteps()) {
        const std::string name = step.catalogue ? "Productos.DATA" : "Movimientos.DATA";
        const std::string bytes = step.catalogue ? data_file_headers::products + "\"Trigo\",\"K\"\r\n"
                                                 : header + foreign_files::movementRecords;
        writeBytes(folder.file(name), bytes);
        // The bytes are written before the file becomes read-only, so they are already in place
        // when refusalOf compares them. The mode is put back afterwards because the following
        // steps write to the same file name.
        ASSERT_EQ(::chmod(folder.file(name).c_str(), 0444), 0);
        EXPECT_THAT(refusalOf(step, folder, bytes), HasSubstr("es de solo lectura")) << step.name;
        ::chmod(folder.file(name).c_str(), 0644);
    }
}

// In binary, 0.1 + 0.2 is slightly more than 0.3, so an exact comparison would refuse the second
// sale although the stock covers it. At 15 digits both are 0.3. Once all is sold, even 1e-15 more
// is refused, because 0.300000000000001 still differs from 0.3 at 15 digits.
TEST_F(EntrySteps, StockIsComparedAtTheFifteenDigitsTheFileKeeps) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"0.3\",\"0\",\"0\",\"0\"\r\n");
    reload();
    EXPECT_EQ(recordSale(movements, 0.1, 1, "02/01/2020", file, keeper), SaleResult::Recorded);
    reload();
    EXPECT_EQ(recordSale(movements, 0.2, 1, "03/01/2020", file, keeper), SaleResult::Recorded);
    EXPECT_EQ(recordLines(file)[0], "\"01/01/2020\",\"I\",\"Uva\",\"0.3\",\"0.3\",\"0\",\"0.3\",");
    reload();
    EXPECT_EQ(recordSale(movements, 1e-15, 1, "04/01/2020", file, keeper), SaleResult::ExceedsStock);
}

// The intake weighs 1E300, so the stock check lets the huge sales through and the refusal has to
// come from the values to be stored.
TEST_F(EntrySteps, AStepWhoseStoredValueWouldNotBeFiniteChangesNothing) {
    writeBytes(file, header + "\"01/01/2020\",\"I\",\"Uva\",\"1E300\",\"0\",\"0\",\"1.7E308\"\r\n");
    const std::string before = readBytes(file);
    reload();
    // Besides the file, this checks the table: no record was added, the intake's VENDIDO is still
    // 0 and no edit is left open.
    const auto refused = [&](auto&& step, const char* field) {
        try {
            step();
            ADD_FAILURE() << "saved a value that is not finite";
        } catch (const ZalvoError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "El valor que se guardaría en " + std::string(field) +
                          " es demasiado grande para un número. No se ha guardado nada.");
        }
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(movements.RecordCount(), 1);
        EXPECT_EQ(movements.FieldByName("VENDIDO").AsFloat(), 0);
        EXPECT_EQ(movements.State(), TDataSetState::dsBrowse);
    };
    // 1e200 * 1e200 would be 1e400, beyond the range of a double.
    refused([&] { recordSale(movements, 1e200, 1e200, "02/01/2020", file, keeper); },
            "PRECIOTOT"); // the sale's total
    // The sale's own total, 1e308, still fits. Added to the intake's 1.7E308 it gives 2.7E308,
    // which doesn't.
    refused([&] { recordSale(movements, 1e100, 1e208, "02/01/2020", file, keeper); },
            "PRECIOTOT"); // the intake's sum
    refused([&] { recordOtherMovement(movements, "02/01/2020", "x", HUGE_VAL, "G", file, keeper); },
            "PRECIOTOT");
    refused([&] { recordIntake(movements, "02/01/2020", -HUGE_VAL, "Uva", file, keeper); }, "PESO");
    // A table that holds a value that is not finite some other way is never written either.
    movements.Edit();
    // Set directly in the table, past the checks of the recording steps. The write-back has to
    // find it by itself, and its message names the field.
    movements.FieldByName("PRECIOUNI").SetAsFloat(std::nan(""));
    movements.Post();
    try {
        writeBackEdits(movements, file, keeper);
        ADD_FAILURE() << "wrote NAN";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(),
                     "El campo PRECIOUNI tiene un valor que no es un número finito. No se ha guardado nada.");
    }
    EXPECT_EQ(readBytes(file), before);
}

// The table is open and empty at first, but a missing file is still an error here, unlike in
// reloadMovements, which accepts it.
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
    // No message means that the file was read whole.
    EXPECT_FALSE(reloadForEditing(editing, file));
    EXPECT_EQ(editing.FieldByName("DESC").AsString().bytes(), "A");
    // Removes A and makes B current, so the edit that follows applies to B. The amount is typed
    // with a comma and saved in the file with a point.
    editing.Delete();
    editing.Edit();
    editing.FieldByName("PRECIOTOT").SetAsString("22,5"); // still pending: write-back posts it
    writeBackEdits(editing, file, keeper);
    EXPECT_THAT(recordLines(file), ElementsAre("\"02/01/2020\",\"G\",\"B\",\"0\",\"0\",\"0\",\"22.5\",",
                                               "\"03/01/2020\",\"G\",\"C\",\"0\",\"0\",\"0\",\"3\""));
}

// Sorting affects the order shown, not the order saved. The table shows avena, Berza, Borrar,
// Trigo, ignoring case, while the file keeps the order in which the products were added.
TEST_F(EntrySteps, CatalogueIsPackedSortedAndAbandonedRowsDropped) {
    const std::string products = folder.file("Productos.DATA");
    auto catalogue = openTable(RecordLayouts::product(), "TablaProductos");
    catalogue->setSortFields("NOMBRE");
    loadCatalogue(*catalogue, products); // no file: stays empty
    appendProduct(*catalogue, "Trigo", "K");
    appendProduct(*catalogue, "avena", "K");
    appendProduct(*catalogue, "Borrar");
    appendProduct(*catalogue, "Berza");
    // The index follows the sorted order, where Borrar is third.
    catalogue->moveTo(2); // Borrar
    catalogue->Delete();
    catalogue->Insert(); // left untouched: not saved
    applyCatalogue(*catalogue, products, keeper);
    // 18 is the length of the searched line with its line end, so the comparison starts at the
    // first record. Berza was added without a unit and is saved with "U".
    EXPECT_EQ(readBytes(products).substr(readBytes(products).find("\"NOMBRE\",\"TIPO\",\r\n") + 18),
              "\"Trigo\",\"K\",\r\n\"avena\",\"K\",\r\n\"Berza\",\"U\"\r\n");
    TMemTable reloaded("TablaProductos");
    reloaded.setSortFields("NOMBRE");
    loadCatalogue(reloaded, products);
    EXPECT_THAT(columnValues(reloaded), ElementsAre("avena", "Berza", "Trigo"));
    EXPECT_EQ(currentProductName(reloaded).bytes(), "Trigo"); // the file's first record stays current
}

// A save that fails (a full disk) and is then tried again: the file ends as one successful step writes
// it. The adding steps leave their table exactly as before; editing and the catalogue keep the edits.
TEST(FailedSave, RetrySavesOnceAndAddingStepsLeaveTheTableAsBefore) {
    // Declared before the cases because their steps capture it by reference.
    CopyKeeper keeper;
    const std::string movementsFile = header + "\"01/01/2020\",\"I\",\"Uva\",\"100\",\"10\",\"0\",\"20\",\r\n"
                                               "\"02/01/2020\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"50\"\r\n";
    const std::string productsFile = data_file_headers::products + "\"Trigo\",\"K\",\r\n\"avena\",\"U\"\r\n";
    struct Case {
        const char* name;
        bool adds; // adds a movement: rolled back on failure
        // Also tells the catalogue apart from the movement cases, by comparing this pointer with
        // the address of productsFile.
        const std::string* start;
        std::function<void(TMemTable&)> prepare; // what the user did in the window before "Aceptar"
        std::function<void(TMemTable&, const std::string&)> step;
    };
    const auto editing = [](TMemTable& t) {
        t.moveTo(0);
        t.Delete();
        t.Edit();
        t.FieldByName("DESC").SetAsString("Abono NPK"); // left pending: the step posts it
    };
    const Case cases[] = {
        {"intake",
         true,
         &movementsFile,
         {},
         [&keeper](TMemTable& t, const std::string& f) {
             recordIntake(t, "05/03/2020", 3, "Trigo", f, keeper);
         }},
        {"sale", true, &movementsFile, [](TMemTable& t) { t.moveTo(0); },
         [&keeper](TMemTable& t, const std::string& f) {
             ASSERT_EQ(recordSale(t, 2, 1.5, "06/03/2020", f, keeper), SaleResult::Recorded);
         }},
        {"other income",
         true,
         &movementsFile,
         {},
         [&keeper](TMemTable& t, const std::string& f) {
             recordOtherMovement(t, "07/03/2020", "Paja", 12, "O", f, keeper);
         }},
        {"expense", true, &movementsFile, [](TMemTable& t) { t.moveTo(1); },
         [&keeper](TMemTable& t, const std::string& f) {
             recordOtherMovement(t, "08/03/2020", "Gasoil", 30, "G", f, keeper);
         }},
        {"editing write-back", false, &movementsFile, editing,
         [&keeper](TMemTable& t, const std::string& f) { writeBackEdits(t, f, keeper); }},
        {"catalogue", false, &productsFile,
         [](TMemTable& t) {
             t.Delete();
             appendProduct(t, "Cebada", "K");
         },
         [&keeper](TMemTable& t, const std::string& f) { applyCatalogue(t, f, keeper); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool catalogue = c.start == &productsFile;
        // Used for both the reference and the table under test, so that they start from the same
        // file and the same edits. A difference at the end can then only come from the failed
        // attempt.
        const auto loaded = [&](TMemTable& table, const std::string& file) {
            writeBytes(file, *c.start);
            if (catalogue) {
                table.setSortFields("NOMBRE");
                table.addFields(RecordLayouts::product());
                loadCatalogue(table, file);
            } else {
                reloadMovements(table, file);
            }
            // Some cases have nothing to prepare, and calling an empty std::function would throw.
            if (c.prepare)
                c.prepare(table);
        };
        // What one successful step writes.
        TempFolder once;
        const std::string onceFile = once.file("data");
        TMemTable reference("Tabla");
        loaded(reference, onceFile);
        c.step(reference, onceFile);
        // Without this check, a step that wrote nothing would pass the comparisons below.
        ASSERT_NE(readBytes(onceFile), *c.start);

        TempFolder folder;
        const std::string file = folder.file("data");
        TMemTable table("Tabla");
        loaded(table, file);
        // Taken after the preparation, so it includes the current state the user left in the
        // window.
        const std::string before = describeTable(table);
        {
            // No file can grow under a limit of 0, so the save fails. The limit lives in its own
            // block and must be gone before the retry.
            FileSizeLimit noRoom(0);
            ASSERT_TRUE(noRoom.ok());
            EXPECT_THROW(c.step(table, file), ZalvoError);
        }
        EXPECT_EQ(readBytes(file), *c.start);
        // A movement step that kept its record after the failure would add it again on the retry.
        // The other steps keep the user's edits, so their table must already match the one from
        // the successful run.
        if (c.adds)
            EXPECT_EQ(describeTable(table), before);
        else
            EXPECT_EQ(describeTable(table), describeTable(reference)); // the edits are still there
        // Runs on the same table with no reload in between. A record added twice, or a sale
        // counted twice on the intake, would make the file differ from the reference.
        c.step(table, file);
        EXPECT_EQ(readBytes(file), readBytes(onceFile));
    }
}

// The comparison is case-sensitive and takes the whole text: "k", "KK" and an empty unit all give
// the caption for units.
TEST(UnitCaption, OnlyAnExactKMeansKilograms) {
    EXPECT_EQ(unitCaptionFor("K"), "Kilógramos:");
    for (const char* unit : {"U", "k", "", "KK"})
        EXPECT_EQ(unitCaptionFor(FileText::fromBytes(unit)), "Unidades:") << unit;
}

} // namespace
