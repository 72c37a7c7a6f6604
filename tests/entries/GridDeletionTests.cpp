/*
 * Drives two editable grids of the running program through their navigator's delete button, and
 * the movements grid through Ctrl+Delete as well. Each case writes a known data file, clicks a
 * cell, deletes two rows in a row and accepts. It then checks the current row that is left and
 * compares the whole file with the original lines minus the deleted ones. The movements window is
 * opened afresh for each case, while the catalogue window stays open and has its table reloaded
 * between cases.
 */
#include "tests/entries/EntryWindowTesting.h"

#include "entries/core/MovementFile.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "widgets/TDataSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace entry_testing;

// Five movements that differ in every column, one of them without a weight.
const std::vector<std::string> fiveMovements = {
    R"("01/01/2024","I","Patatas","10","4","0","8")",   R"("02/01/2024","G","Abono",,"0","0","30")",
    R"("03/01/2024","O","Paja","0","0","0","12")",      R"("04/01/2024","V","Patatas","0","2","1.5","3")",
    R"("05/01/2024","G","Gasoil","0","0","0","45.25")",
};

// Both parameters are copies, so the caller's lists stay whole. Rows are 0-based positions in the
// original list.
std::vector<std::string> without(std::vector<std::string> lines, std::vector<int> rows) {
    // Sorting through reverse iterators puts the highest row first. For {0, 1} row 1 is erased
    // before row 0; the other way round, the first erase would shift the second row down to 0.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        lines.erase(lines.begin() + row);
    return lines;
}

// The user clicks a cell (the editor opens there), then deletes twice: with the navigator's button or
// with Ctrl+Delete from the open editor. Exactly those two movements go, nothing else changes.
TEST_F(ProgramRun, EditingGridDeletesConsecutiveRowsWhereverTheEditorIs) {
    struct Start {
        int row;
        std::vector<int> deleted; // the second deletion takes the row that became current
    };
    // From row 4, the last one, nothing follows, so row 3 becomes current and is the second to go:
    // {4, 3}. From row 3 the old row 4 moves up and goes next: {3, 4}.
    const Start starts[] = {{0, {0, 1}}, {2, {2, 3}}, {3, {3, 4}}, {4, {4, 3}}};
    for (const bool fromKeyboard : {false, true}) {
        for (int column = 0; column < 7; ++column) {
            for (const Start& start : starts) {
                SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(start.row) +
                             (fromKeyboard ? " Ctrl+Delete" : " navigator"));
                // The previous case saved a shortened file, so all five movements are written back
                // before the window opens.
                write("Movimientos.DATA", movementFile(fiveMovements));
                command("ModificarApuntes1");
                QWidget& editing = window("Modificar");
                auto* grid = child<TDBGrid>(editing, "Lista");
                auto* navigator = child<TDBNavigator>(editing, "DBNavigator1");
                clickRow(editing, "Lista", start.row, column);
                ASSERT_EQ(grid->currentIndex().row(), start.row);
                for (int deletion = 0; deletion < 2; ++deletion) {
                    if (fromKeyboard) {
                        QWidget* focus = QApplication::focusWidget();
                        // The keyboard may be on the grid itself or on an editor inside it.
                        // Anywhere else, the key press would not test the grid.
                        ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)));
                        QTest::keyClick(focus, Qt::Key_Delete, Qt::ControlModifier);
                    } else {
                        QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
                    }
                    QApplication::processEvents();
                    // The movement that followed is current, highlighted where the indicator is.
                    const int expected = start.deleted[0] < 4 - deletion ? start.deleted[0] : 3 - deletion;
                    EXPECT_EQ(grid->currentIndex().row(), expected);
                    EXPECT_EQ(child<TDataSource>(editing, "DataMovimientos")->DataSet()->currentIndex(),
                              expected);
                }
                EXPECT_EQ(questions, QStringList{});
                click(editing, "BotonAceptar");
                EXPECT_EQ(shown(), std::vector<std::string>{});
                EXPECT_FALSE(editing.isVisible());
                EXPECT_EQ(read("Movimientos.DATA"), movementFile(without(fiveMovements, start.deleted)));
                messages.messages.clear();
                // A window left open by a failed check is dismissed here, so that the next case
                // can open it again.
                if (editing.isVisible())
                    static_cast<QDialog&>(editing).reject();
            }
        }
    }
}

class ProgramWithCatalogue : public ProgramRun {
protected:
    // Stored out of name order, as a hand-kept file may be.
    const std::vector<std::string> products = {R"("Trigo","K")", R"("avena","U")", R"("Berza","U")",
                                               R"("Cebada","K")", "\"ma\xEDz\",\"K\""};
    void beforeStartUp() override { write("Productos.DATA", productFile(products)); }
};

// In name order: avena, Berza, Cebada, maíz, Trigo (file rows 1, 2, 3, 4, 0).
TEST_F(ProgramWithCatalogue, CatalogueGridDeletionMakesTheFollowingProductCurrent) {
    const int fileRowOf[] = {1, 2, 3, 4, 0};
    struct Start {
        int row;
        std::vector<int> deleted; // in name order
    };
    const Start starts[] = {{0, {0, 1}}, {2, {2, 3}}, {4, {4, 3}}};
    write("Productos.DATA", productFile(products));
    command("OpcionIngresoProductos");
    QWidget& intake = window("IngresoProductos");
    click(intake, "BotonNuevoProducto");
    auto* grid = child<TDBGrid>(intake, "DBGrid1");
    auto* navigator = child<TDBNavigator>(intake, "DBNavigator1");
    TMemTable* catalogue = child<TDataSource>(intake, "DataProductos")->DataSet();
    for (int column = 0; column < 2; ++column) {
        for (const Start& start : starts) {
            SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(start.row));
            write("Productos.DATA", productFile(products));
            clickRow(intake, "DBGrid1", start.row, column);
            ASSERT_EQ(catalogue->currentIndex(), start.row);
            QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
            // Four products remain after the first deletion, so from row 4 the current row falls
            // back to 3.
            const int following = start.row < 4 ? start.row : 3;
            EXPECT_EQ(catalogue->currentIndex(), following);
            EXPECT_EQ(grid->currentIndex().row(), following);
            QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
            click(intake, "BotonAplicarProducto");
            EXPECT_EQ(shown(), std::vector<std::string>{});
            std::vector<int> fileRows;
            for (int row : start.deleted)
                fileRows.push_back(fileRowOf[row]);
            // The expected file keeps the stored order of the remaining products: the grid's name
            // order must not leak into it.
            EXPECT_EQ(read("Productos.DATA"), productFile(without(products, fileRows)));
            messages.messages.clear();
            // Put the catalogue back for the next case, as a fresh start-up would load it.
            write("Productos.DATA", productFile(products));
            catalogue->Close();
            loadCatalogue(*catalogue, "Productos.DATA");
            click(intake, "BotonNuevoProducto");
        }
    }
}

} // namespace
