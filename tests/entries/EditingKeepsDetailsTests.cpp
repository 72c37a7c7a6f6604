/*
 * Runs the program's editing window over a movement file with fiscal details, deletes one movement
 * and checks what is left on disk. The details are attached before the window opens, and the files
 * are loaded again after it is accepted.
 */
#include "tests/entries/EntryWindowTesting.h"

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/MovementTies.h"
#include "widgets/TDBNavigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace entry_testing;

const std::vector<std::string> movements = {
    R"("01/01/2024","I","Patatas","10","4","0","8")",
    R"("02/01/2024","G","Abono","0","0","0","30")",
    R"("03/01/2024","O","Paja","0","0","0","12")",
    R"("05/01/2024","G","Gasoil","0","0","0","45.25")",
};

// Deleting in "Modificar Apuntes" a movement with fiscal details asks nothing new and leaves no orphan:
// its details go with it, and the details of the movements after it stay on them.
TEST_F(ProgramRun, DeletingAMovementWithDetailsTakesThemAwayAndKeepsTheOthers) {
    write("Movimientos.DATA", movementFile(movements));
    TMemTable table("TablaMovimientos");
    loadMovementTable(table, ".");
    // These numbers count movements from 1: Abono and Gasoil get the details.
    for (const auto& [number, taxId] : {std::pair{2, "A58818501"}, std::pair{4, "B12345674"}}) {
        DetailInput input;
        input.taxId = taxId;
        setMovementDetail(".", table, number, input, keeper);
    }

    command("ModificarApuntes1");
    QWidget& editing = window("Modificar");
    // Rows count from 0, so this selects Abono, the second movement.
    clickRow(editing, "Lista", 1);
    QTest::mouseClick(child<TDBNavigator>(editing, "DBNavigator1")->button(nbDelete), Qt::LeftButton);
    QApplication::processEvents();
    click(editing, "BotonAceptar");
    EXPECT_EQ(questions, QStringList{});
    EXPECT_EQ(shown(), std::vector<std::string>{});

    // The table still holds the four movements from before the window saved.
    loadMovementTable(table, ".");
    const std::vector<MovementRow> rows = movementRows(table);
    const std::vector<FiscalDetail> details = loadDetails(".");
    EXPECT_TRUE(orphanDetails(rows, details).empty());
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].taxId, "B12345674");
    // Gasoil was the fourth movement and is now at index 2, so its detail had to follow it.
    EXPECT_EQ(tieDetails(details, rows), std::vector<int>{2});
}

} // namespace
