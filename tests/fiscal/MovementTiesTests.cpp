/*
 * Checks that the fiscal detail attached to a movement stays with it while the movements file is
 * edited. Details live in a file of their own and find their movement by its contents plus an
 * ordinal among equal ones, so edits and deletions have to carry them along. The tests on the
 * shared folder record expenses, attach details where needed, reload for editing, change the table
 * and call writeBackEdits, then look at what is on disk. The last test calls followMovements
 * directly on rows in memory.
 */
#include <gtest/gtest.h>

#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TField.h"
#include "data/TMemTable.h"
#include "entries/core/EditingSteps.h"
#include "entries/core/MovementFile.h"
#include "entries/core/OtherMovementStep.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/MovementTies.h"
#include "tests/data/TempFolder.h"

namespace {

// A folder with expenses (description, amount) and details set through the step, by movement number.
class TiesFolder : public ::testing::Test {
protected:
    TempFolder folder;
    TMemTable movements{"TablaMovimientos"};
    CopyKeeper keeper;

    std::string dir() const { return folder.path().string(); }
    std::string movementFile() const { return folder.file(DataFiles::Movements); }

    // Adds to the movements already in the file: the table is reloaded first, so a second call in
    // a test appends after what earlier edits left.
    void expenses(const std::vector<std::pair<const char*, double>>& entries) {
        reloadMovements(movements, movementFile());
        for (const auto& [description, amount] : entries)
            recordOtherMovement(movements, "10/03/2025", FileText::fromBytes(description), amount,
                                FileText(MovementType::Expense), movementFile(), keeper);
    }
    // Movement numbers count from 1 here, while moveTo counts rows from 0: detail(2, ...) belongs
    // to the row reached by moveTo(1).
    void detail(int number, const char* taxId) {
        DetailInput input;
        input.taxId = taxId;
        setMovementDetail(dir(), movements, number, input, keeper);
    }
    // The NIF of each movement's detail, in file order ("" without one), after reading both files again.
    std::vector<std::string> taxIdsByMovement() {
        TMemTable reread("TablaMovimientos");
        reloadMovements(reread, movementFile());
        const std::vector<MovementRow> rows = movementRows(reread);
        const std::vector<FiscalDetail> details = loadDetails(dir());
        std::vector<std::string> taxIds(rows.size());
        // Gives, for each detail, the index of its row, or a negative number when no row matches.
        const std::vector<int> ties = tieDetails(details, rows);
        for (std::size_t i = 0; i < ties.size(); ++i) {
            EXPECT_GE(ties[i], 0) << "orphan " << describedMovement(details[i].movement);
            // EXPECT_GE does not stop the function, so the index is checked again before it is
            // used.
            if (ties[i] >= 0)
                taxIds[static_cast<std::size_t>(ties[i])] = details[i].taxId;
        }
        return taxIds;
    }
    // ASSERT_FALSE returns from the function it stands in, so it needs one that returns void.
    void reloadForTheEditingWindow() { ASSERT_FALSE(reloadForEditing(movements, movementFile())); }
};

TEST_F(TiesFolder, EditingAMovementKeepsItsDetailAndDeletingOneTakesItsDetailAway) {
    expenses({{"Gasoil", 121}, {"Abono", 300}, {"Semilla", 80}, {"Luz", 45}});
    detail(1, "A58818501");
    detail(2, "B12345674");
    detail(4, "Q2826000H");

    // The edit changes the contents by which the first detail finds its movement, and the deletion
    // moves Luz from fourth place to third. The detail of Luz must therefore come out third, and
    // Semilla, now second, must still have none.
    reloadForTheEditingWindow();
    movements.moveTo(0);
    movements.Edit();
    movements.FieldByName("PRECIOTOT").SetAsFloat(130);
    movements.FieldByName("DESC").SetAsString(FileText::fromUtf8("Gasoil agrícola"));
    movements.Post();
    movements.moveTo(1);
    movements.Delete();
    writeBackEdits(movements, movementFile(), keeper);

    EXPECT_EQ(taxIdsByMovement(), (std::vector<std::string>{"A58818501", "", "Q2826000H"}));
    EXPECT_EQ(loadDetails(dir()).size(), 2u) << "the deleted movement's detail is gone, not left orphan";
}

TEST_F(TiesFolder, EqualMovementsAreToldApartByTheirPlace) {
    expenses({{"Gasoil", 50}, {"Gasoil", 50}, {"Gasoil", 50}});
    detail(2, "A58818501");
    detail(3, "B12345674");

    // The three rows have the same contents, so only the ordinal separates their details. With the
    // first row gone, ordinals 2 and 3 must become 1 and 2.
    reloadForTheEditingWindow();
    movements.moveTo(0);
    movements.Delete();
    writeBackEdits(movements, movementFile(), keeper);
    EXPECT_EQ(taxIdsByMovement(), (std::vector<std::string>{"A58818501", "B12345674"}));

    // Made equal to an earlier movement by an edit, a movement keeps its own detail.
    expenses({{"Abono", 50}});
    reloadForTheEditingWindow();
    // The row without a detail becomes the third equal one and must not take over a detail of the
    // other two.
    movements.moveTo(2);
    movements.Edit();
    movements.FieldByName("DESC").SetAsString(FileText("Gasoil"));
    movements.Post();
    writeBackEdits(movements, movementFile(), keeper);
    EXPECT_EQ(taxIdsByMovement(), (std::vector<std::string>{"A58818501", "B12345674", ""}));
}

TEST_F(TiesFolder, AnOrphanLeftByAnotherProgramStaysAsItWas) {
    expenses({{"Gasoil", 121}, {"Abono", 300}});
    detail(1, "A58818501");
    detail(2, "B12345674");
    std::string bytes = readBytes(movementFile());
    // Changes the amount in the movements file alone, so the detail still describes 300 and no
    // longer matches a row. The quotes in the search make it match a whole field.
    bytes.replace(bytes.find("\"300\""), 5, "\"310\"");
    writeBytes(movementFile(), bytes);

    reloadForTheEditingWindow();
    movements.moveTo(0);
    movements.Delete();
    writeBackEdits(movements, movementFile(), keeper);

    TMemTable reread("TablaMovimientos");
    reloadMovements(reread, movementFile());
    const std::vector<FiscalDetail> orphans = orphanDetails(movementRows(reread), loadDetails(dir()));
    // Deleting Gasoil removes its own detail, so the one left is the orphan, still described with
    // the old amount.
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].taxId, "B12345674");
    EXPECT_EQ(describedMovement(orphans[0].movement), "10/03/2025 G Abono 300");
}

TEST_F(TiesFolder, EditsWithoutDetailsWriteNoDetailFile) {
    expenses({{"Gasoil", 121}});
    reloadForTheEditingWindow();
    movements.moveTo(0);
    movements.Delete();
    writeBackEdits(movements, movementFile(), keeper);
    EXPECT_FALSE(std::filesystem::exists(folder.file(DataFiles::FiscalDetails)));
}

TEST(FollowMovementsTest, DetailsFollowTheirRowsAndOrdinalsAreCountedAgain) {
    const auto row = [](const char* description) {
        MovementRow r;
        r.key = {"01/01/2025", "G", description, "0", "0", "0", "1"};
        return r;
    };
    const std::vector<MovementRow> before = {row("A"), row("A"), row("B")};
    const std::vector<MovementRow> after = {row("A"), row("C")};
    FiscalDetail second;
    // Row index 1 is the second of two equal rows, hence ordinal 2.
    tieTo(second, before, 1);
    EXPECT_EQ(second.ordinal, 2);
    FiscalDetail third;
    tieTo(third, before, 2);
    FiscalDetail orphan;
    orphan.movement = row("Z").key;
    // The third argument gives, for each row of before, its index in after, or -1 when it was
    // deleted. With {-1, 0, 1} the second A becomes the only A, ordinal 1, and B becomes C; the
    // orphan matches no earlier row and passes through unchanged.
    const std::vector<FiscalDetail> followed =
        followMovements({second, third, orphan}, before, {-1, 0, 1}, after);
    ASSERT_EQ(followed.size(), 3u);
    EXPECT_EQ(followed[0].movement, after[0].key);
    EXPECT_EQ(followed[0].ordinal, 1);
    EXPECT_EQ(followed[1].movement, after[1].key);
    EXPECT_EQ(followed[2], orphan);
    // Here the second A is the deleted row, so its detail is dropped.
    EXPECT_EQ(followMovements({second}, before, {0, -1, 1}, after).size(), 0u);
}

} // namespace
