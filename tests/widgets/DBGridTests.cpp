/*
 * Drives a TDBGrid on an active window with key and mouse events, then checks the table behind it.
 * GridFixture ties a three-record table, its data source and the grid together, so the table's
 * cursor and state can be compared with the highlighted cell and the row indicator. A typical
 * editing test calls editingGrid, types into the open cell editor and moves away: the text goes to
 * the field on leaving the cell, and the record is posted on leaving the row. Refused text appears
 * among the recorded messages and keeps the record in edit. The parameterized fixtures derive from
 * GridFixture and reuse its helpers.
 */
#include "tests/widgets/BoundTable.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/TDBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A window holding a grid bound to a movement table and another control to take the focus away.
struct GridFixture : ::testing::Test {
    // Declaration order matters for destruction, which runs backwards: the window deletes the grid
    // first, then the data source goes, and last the table that the source was built on.
    std::unique_ptr<TMemTable> table = movementTable({"trigo", "avena", "cebada"});
    TDataSource source{*table};
    QWidget window;
    TDBGrid* grid = new TDBGrid(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);
    MessageRecorder messages;

    // The values double as model column indexes, so they must keep the order of the columns given
    // in SetUp.
    enum Column { Tipo, Fecha, Desc, Peso };

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        // Tipo is the one column created with the last flag set, and the one in which no editor
        // opens. Fecha gives no width, so the grid has to find one itself.
        grid->setColumns({TColumn{"TIPO", QStringLiteral("Tipo"), 40, Qt::AlignHCenter, Qt::AlignLeft, true},
                          TColumn{"FECHA", QStringLiteral("Fecha")},
                          TColumn{"DESC", QStringLiteral("Descripción"), 230},
                          TColumn{"PESO", QStringLiteral("Peso"), 60, {}, Qt::AlignRight}});
        grid->setDataSource(&source);
        window.resize(600, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The editing window's grid: editor always shown, Tab between cells, no confirmation.
    void editingGrid() {
        // Leaving dgConfirmDelete out of the set is what makes Ctrl+Delete act without a question.
        grid->setOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColLines | dgRowLines |
                         dgTabs | dgCancelOnExit);
        focusCell(0, Desc);
    }

    // Focus is given before the cell is chosen, and pending events are run so that a caller can
    // look for the editor straight away.
    void focusCell(int row, int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QApplication::processEvents();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // With a cell editor open the focus is on a widget inside the grid, not on the grid itself.
    bool editorOpen() const { return focused() && focused() != grid && grid->isAncestorOf(focused()); }
    // Needs an open editor. The assertion returns from this helper alone, so a test that must stop
    // has to assert editorOpen() itself. The old text is selected and replaced by the first key;
    // an empty string therefore types nothing and leaves the old text selected.
    void type(const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(focused());
        ASSERT_NE(line, nullptr) << "no cell editor open";
        line->selectAll();
        for (const QChar c : text) {
            // QTest types only ASCII by key code; other letters arrive as text, as from a keyboard layout.
            if (c.unicode() < 0x80)
                QTest::keyClick(line, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void key(Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), which, modifiers);
        QApplication::processEvents(); // the editor writes its text on Return through a queued call
    }
    // The cell's place is worked out before the press, from the rows as they stand then. An item
    // view takes its mouse events on the viewport, so the click is sent there.
    void click(int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::string text(const char* field) { return std::string(table->FieldByName(field).AsString().bytes()); }
    int indicatorOf(int row) const {
        return grid->model()->headerData(row, Qt::Vertical, MemTableModel::IndicatorRole).toInt();
    }
};

TEST_F(GridFixture, FollowsTheTableCursorAndMovesItWhenARowIsChosen) {
    grid->setOptions(dgIndicator | dgColumnResize | dgTabs |
                     dgConfirmDelete); // the product list of the charts
    QSignalSpy cellClicks(grid, &TDBGrid::CellClick);

    // The link runs both ways: Last() on the table moves the highlight, and later the clicks and
    // arrow keys in the grid move the table's cursor.
    table->Last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(indicatorOf(2), MemTableModel::CurrentIndicator);
    EXPECT_EQ(indicatorOf(0), MemTableModel::NoIndicator);

    click(0, Desc);
    EXPECT_EQ(table->currentIndex(), 0);
    ASSERT_EQ(cellClicks.count(), 1);
    EXPECT_EQ(cellClicks[0][0].toInt(), int(Desc));

    grid->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(table->currentIndex(), 2);
    EXPECT_EQ(indicatorOf(2), MemTableModel::CurrentIndicator);
    key(Qt::Key_Up);
    EXPECT_EQ(table->currentIndex(), 1);
    EXPECT_EQ(cellClicks.count(), 1) << "keyboard moves are not clicks";

    // Without editing, typing changes nothing and Down past the end adds nothing.
    QTest::keyClicks(grid, QStringLiteral("xyz"));
    // The first press goes from row 1 to the last row, the second would go past it. With dgEditing
    // off that must not append a record.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena", "cebada"}));
}

TEST_F(GridFixture, AppliesTheDisplayOptions) {
    // An option left out switches its feature off: no dgTitles hides the horizontal header, no
    // line options hide the lines, and without dgEditing no trigger opens an editor.
    grid->setOptions(dgIndicator | dgTabs);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->showGrid());
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    grid->setOptions(defaultGridOptions & ~dgIndicator);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_TRUE(grid->showGrid());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->columnWidth(Desc), 230);
    EXPECT_EQ(grid->columnWidth(Peso), 60);
    EXPECT_GT(grid->columnWidth(Fecha), 0);
    EXPECT_EQ(grid->model()->headerData(Desc, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
}

TEST_F(GridFixture, TypingIntoACellAndLeavingTheRowPostsIt) {
    editingGrid();
    ASSERT_TRUE(editorOpen());
    type(QStringLiteral("maíz"));
    // The first key puts the record in edit; the text reaches the field when the cell is left.
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(text("DESC"), "trigo");
    // Tab stores the cell in the field but leaves the record in edit, so the changes to both cells
    // belong together; Down then posts them and moves to row 1.
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), int(Peso));
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(indicatorOf(0), MemTableModel::EditIndicator);
    type(QStringLiteral("12,75"));
    key(Qt::Key_Down);

    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->currentIndex(), 1);
    // The í is the single byte 0xED in Windows-1252, the form in which the table holds its text.
    EXPECT_EQ(table->textAt(0, table->FieldByName("DESC").Index()).bytes(), "ma\xEDz");
    EXPECT_EQ(table->textAt(0, table->FieldByName("PESO").Index()).bytes(), "12,75");
    EXPECT_TRUE(messages.messages.empty());
}

// A text cell takes no character that the file cannot hold, typed or pasted.
TEST_F(GridFixture, TextCellsLeaveOutWhatWindows1252CannotHold) {
    editingGrid();
    // Ω and 中 do not exist in Windows-1252 and are dropped; ñ and € do and stay. The text is
    // neither refused whole nor given substitute marks.
    type(QStringLiteral("Ωtrigo中 ñ€"));
    auto* line = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("trigo ñ€"));
    line->selectAll();
    // A paste arrives as one piece, so the filter has to work on whole texts as well as on single
    // keys. The spaces around avena remain.
    QApplication::clipboard()->setText(QStringLiteral("😀 avena Ω"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), QStringLiteral(" avena "));
    key(Qt::Key_Down);
    EXPECT_EQ(table->textAt(0, table->FieldByName("DESC").Index()).bytes(), " avena ");
    EXPECT_TRUE(messages.messages.empty());
}

// The click lands on row 2, trigo. Leaving row 0 posts zanahoria, which sorts to the end and moves
// trigo up to row 1, so the grid has to follow the record that was clicked and not its row number.
TEST_F(GridFixture, ClickingAnotherRowOfASortedTableAfterAnEditReachesThatRow) {
    table->setSortFields("DESC");
    table->SortDefault(mtcoCaseInsensitive); // avena, cebada, trigo
    editingGrid();
    type(QStringLiteral("zanahoria")); // avena will move to the end when posted
    click(2, Desc);                    // trigo, as the user sees it now
    QApplication::processEvents();
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"cebada", "trigo", "zanahoria"}));
    EXPECT_EQ(text("DESC"), "trigo");
    // Highlighted where the indicator is, though the click landed on the row below it.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()});
    EXPECT_EQ(indicatorOf(1), MemTableModel::CurrentIndicator);
}

TEST_F(GridFixture, DeletingTheLastRowOfAnEditedGridLeavesTheNewLastCurrent) {
    editingGrid();
    focusCell(2, Desc);
    key(Qt::Key_Delete, Qt::ControlModifier); // the editing grid deletes without asking
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena"}));
    EXPECT_EQ(table->currentIndex(), 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(GridFixture, TheIndicatorColumnShowsAMarkOnTheCurrentRowOnly) {
    table->moveTo(1);
    QApplication::processEvents();
    const QImage picture = grid->grab().toImage();
    // Section positions count from the top of the rows, so the height of the title row is added to
    // reach a place in the picture. Two pixels are left out on each side to keep cell borders out
    // of the count, and a pixel counts as dark below a grey level of 96.
    const auto darkPixelsInRow = [&](int row) {
        const int top =
            grid->verticalHeader()->sectionViewportPosition(row) + grid->horizontalHeader()->height();
        const int height = grid->verticalHeader()->sectionSize(row);
        int dark = 0;
        for (int y = top + 2; y < top + height - 2; ++y)
            for (int x = 2; x < grid->verticalHeader()->width() - 2; ++x)
                dark += qGray(picture.pixel(x, y)) < 96;
        return dark;
    };
    EXPECT_GT(darkPixelsInRow(1), 4);
    EXPECT_EQ(darkPixelsInRow(0), 0);
    EXPECT_EQ(darkPixelsInRow(2), 0);
}

TEST_F(GridFixture, AnInvalidDateIsRefusedAndTheRecordStaysPending) {
    editingGrid();
    key(Qt::Key_Down); // avena, 02/01/2024
    grid->setCurrentIndex(grid->model()->index(1, Fecha));
    ASSERT_TRUE(editorOpen());
    type(QStringLiteral("31/02/2024"));
    // February 2024 has 29 days. The refusal stops the whole move: one message, the cursor still
    // on row 1, the record still in edit and the field still holding the old date.
    key(Qt::Key_Down);

    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("'31/02/2024' no es una fecha válida"));
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(table->currentIndex(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(text("FECHA"), "02/01/2024");

    // A click elsewhere does not leave the record either, typed into again or not.
    type(QStringLiteral("30/02/2024"));
    click(0, Desc);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("'30/02/2024' no es una fecha válida"));
    // Nothing was typed since the last refusal, yet the record still cannot be left.
    click(2, Desc);
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(table->currentIndex(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Escape abandons the record.
    key(Qt::Key_Escape);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->textAt(1, table->FieldByName("FECHA").Index()).bytes(), "02/01/2024");
}

// The highlighted cell, the indicator and the table's current record are one row, whatever moved them;
// typing then edits that row.
TEST_F(GridFixture, HighlightIndicatorAndCurrentRecordStayOnOneRow) {
    // In browse state the row must carry the current mark, otherwise the edit mark. A record being
    // inserted has a mark of its own, so this check does not suit that state.
    const auto oneRow = [&](int row) {
        EXPECT_EQ(table->currentIndex(), row);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()});
        EXPECT_EQ(indicatorOf(row), table->State() == TDataSetState::dsBrowse
                                        ? MemTableModel::CurrentIndicator
                                        : MemTableModel::EditIndicator);
        for (int other = 0; other < grid->model()->rowCount(); ++other)
            if (other != row) {
                EXPECT_EQ(indicatorOf(other), MemTableModel::NoIndicator) << other;
            }
    };
    // Return writes the cell to the field without leaving the row. The callers then read the field
    // at the table's own cursor, so a highlight on a different row would show up as text that did
    // not arrive.
    const auto typeHere = [&](const char* typed) {
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), Desc));
        QApplication::processEvents();
        type(QString::fromLatin1(typed));
        key(Qt::Key_Return);
    };

    // A refused date, a click on another row (refused too), then Escape.
    editingGrid();
    focusCell(1, Fecha);
    type(QStringLiteral("31/02/2024"));
    click(2, Desc);
    ASSERT_EQ(messages.messages.size(), 1u);
    click(2, Fecha);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    oneRow(1);
    typeHere("centeno");
    EXPECT_EQ(text("DESC"), "centeno");
    EXPECT_EQ(table->currentIndex(), 1);
    key(Qt::Key_Escape);

    // A post that moves the record within a sort: the cursor keeps its position, the grid too.
    table->setSortFields("DESC");
    table->SortDefault(mtcoCaseInsensitive); // avena, cebada, trigo
    table->First();
    QApplication::processEvents();
    typeHere("zanahoria");
    // zanahoria sorts last, but the cursor stays at position 0, which is now cebada; centeno is
    // then typed over that record. After a click on another row, by contrast, the cursor follows
    // the clicked record.
    ASSERT_TRUE(source.UpdateData());
    table->Post(); // as the navigator's post button does
    QApplication::processEvents();
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"cebada", "trigo", "zanahoria"}));
    oneRow(0);
    typeHere("centeno");
    EXPECT_EQ(text("DESC"), "centeno");
    ASSERT_TRUE(source.UpdateData());
    table->Post();
    QApplication::processEvents();
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"centeno", "trigo", "zanahoria"}));
    oneRow(0);
}

TEST_F(GridFixture, EscapeAbandonsTheChangesOfTheRow) {
    editingGrid();
    type(QStringLiteral("centeno"));
    // Return has put centeno in the field, but the record is not posted, so Escape can still bring
    // back trigo.
    key(Qt::Key_Return);
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(text("DESC"), "centeno");
    grid->setFocus();
    key(Qt::Key_Escape);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena", "cebada"}));
}

// Even with dgAlwaysShowEditor set, choosing this cell opens no editor, and a key sent to the grid
// must not put the record in edit.
TEST_F(GridFixture, TheTipoColumnCannotBeTypedInto) {
    editingGrid();
    focusCell(0, Tipo);
    EXPECT_FALSE(editorOpen());
    QTest::keyClicks(grid, QStringLiteral("V"));
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(text("TIPO"), "I");
}

struct DeleteCase {
    bool confirm;
    // What the recorder answers. Without a question it has no effect, so the third case deletes
    // although its answer is false.
    bool answer;
    int questions;
    std::vector<std::string> left;
};

// WithParamInterface instead of TestWithParam, because GridFixture is already a Test and a second
// Test base would make the class ambiguous.
class GridDeletion : public GridFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GridDeletion, CtrlDeleteDeletesTheCurrentRecord) {
    const DeleteCase& c = GetParam();
    QuestionRecorder answers(c.answer);
    grid->setOptions(c.confirm ? defaultGridOptions : defaultGridOptions & ~dgConfirmDelete);
    focusCell(1, Desc);
    ASSERT_EQ(table->currentIndex(), 1);
    key(Qt::Key_Delete, Qt::ControlModifier);

    ASSERT_EQ(answers.questions.size(), c.questions);
    if (c.questions > 0) {
        EXPECT_EQ(answers.questions[0], QStringLiteral("¿Borrar registro?"));
    }
    EXPECT_EQ(descriptions(*table), c.left);
    EXPECT_EQ(grid->model()->rowCount(), int(c.left.size()));
    EXPECT_EQ(grid->currentIndex().row(), table->currentIndex());
}

INSTANTIATE_TEST_SUITE_P(Confirmation, GridDeletion,
                         ::testing::Values(DeleteCase{true, true, 1, {"trigo", "cebada"}},
                                           DeleteCase{true, false, 1, {"trigo", "avena", "cebada"}},
                                           DeleteCase{false, false, 0, {"trigo", "cebada"}}));

// The focus is in the editor, where a line edit would take Ctrl+Delete as deleting to the end of a
// word. Here it has to reach the grid instead: the whole record goes, along with the text just
// typed.
TEST_F(GridFixture, CtrlDeleteReachesTheTableWhileACellIsBeingTyped) {
    QuestionRecorder answers(true);
    editingGrid();
    grid->setOptions(grid->Options() & ~dgConfirmDelete);
    focusCell(2, Desc);
    ASSERT_TRUE(editorOpen());
    type(QStringLiteral("algo"));
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena"}));
    EXPECT_EQ(table->currentIndex(), 1);
}

TEST_F(GridFixture, DownPastTheLastRowAppendsAndAnUntouchedNewRowGoesAway) {
    editingGrid();
    focusCell(2, Desc);
    // Down on the last row opens a new record at row 3. Until something is typed it is
    // provisional: another Down adds nothing and Up removes it.
    key(Qt::Key_Down);
    ASSERT_EQ(table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(indicatorOf(3), MemTableModel::InsertIndicator);

    key(Qt::Key_Down); // nothing typed: no second new row
    EXPECT_EQ(grid->model()->rowCount(), 4);

    key(Qt::Key_Up);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(table->currentIndex(), 2);

    // Typed into, the new row is posted by the next one.
    key(Qt::Key_Down);
    type(QStringLiteral("centeno"));
    // Posts centeno as the fourth record and starts another new row, hence 5 rows; the Up after it
    // drops that untouched one again.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->model()->rowCount(), 5);
    key(Qt::Key_Up);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena", "cebada", "centeno"}));
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
}

TEST_F(GridFixture, InsertKeyAddsANewRowBeforeTheCurrentOne) {
    editingGrid();
    focusCell(1, Desc);
    // The new row takes index 1 and pushes avena to 2, so the Down after typing posts it and lands
    // on avena.
    key(Qt::Key_Insert);
    ASSERT_EQ(table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    type(QStringLiteral("centeno"));
    key(Qt::Key_Down);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "centeno", "avena", "cebada"}));
    EXPECT_EQ(table->currentIndex(), 2);
    EXPECT_EQ(text("DESC"), "avena");
}

struct NoAddingCase {
    const char* name;
    Qt::Key key;
    int fromRow;
};

class GridWithoutAdding : public GridFixture, public ::testing::WithParamInterface<NoAddingCase> {};

TEST_P(GridWithoutAdding, AddsNoRow) {
    const NoAddingCase& c = GetParam();
    editingGrid();
    grid->setAllowAppend(false);
    grid->setAllowInsert(false);
    focusCell(c.fromRow, Desc);
    key(c.key);
    key(c.key);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Keys, GridWithoutAdding,
                         ::testing::Values(NoAddingCase{"down past the last", Qt::Key_Down, 2},
                                           NoAddingCase{"insert", Qt::Key_Insert, 1}),
                         [](const auto& testInfo) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the name is made from the key and not from the text with spaces.
                             // Names must also differ, so a case with a third key needs a name of
                             // its own here.
                             return std::string(testInfo.param.key == Qt::Key_Down ? "Down" : "Insert");
                         });

TEST_F(GridFixture, LeavingTheGridAbandonsOnlyAnUntouchedNewRow) {
    editingGrid();
    focusCell(2, Desc);
    key(Qt::Key_Down);
    ASSERT_EQ(table->State(), TDataSetState::dsInsert);
    elsewhere->setFocus();
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    focusCell(2, Desc);
    key(Qt::Key_Down);
    type(QStringLiteral("centeno"));
    elsewhere->setFocus(); // the cell's text is written as the focus leaves
    // Losing the focus does not post a typed row; it stays pending with its text in the field, and
    // it is still there after Refresh.
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(text("DESC"), "centeno");
    table->Refresh();
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena", "cebada", "centeno"}));
}

// dgEditing is off in both parts, so with dgTabs the focus stays on the grid itself while the
// current cell moves from Fecha to Desc.
TEST_F(GridFixture, TabLeavesTheGridWhenTabsAreOff) {
    grid->setOptions(dgIndicator | dgTitles);
    focusCell(0, Fecha);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), elsewhere);

    grid->setOptions(dgIndicator | dgTitles | dgTabs);
    focusCell(0, Fecha);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(grid->currentIndex().column(), int(Desc));
}

} // namespace

namespace {

// A refused text, whichever way the cell was left: the message, then the same cell open again with the
// text as typed, for correction.
struct RefusedCase {
    int column;
    const char* typed;
    const char* leave; // "down", "click" (another row), "tab" (next cell of the row)
};

struct RefusedTextStays : GridFixture, ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTextStays, InTheCellForCorrection) {
    const RefusedCase& c = GetParam();
    editingGrid();
    focusCell(1, c.column);
    ASSERT_TRUE(editorOpen());
    type(QString::fromLatin1(c.typed));
    // Held as a std::string so that == compares characters and not pointers.
    const std::string leave = c.leave;
    if (leave == "down")
        key(Qt::Key_Down);
    else if (leave == "tab")
        key(Qt::Key_Tab);
    else
        click(2, Desc);
    QApplication::processEvents();

    // Exactly one message: bringing the cell back must not report the same text again.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, c.column));
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->text(), QString::fromLatin1(c.typed));

    // Corrected, it is taken; abandoned with Escape, the stored value comes back.
    type(QStringLiteral("03/02/2024"));
    if (c.column == Fecha) {
        key(Qt::Key_Down);
        EXPECT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(table->textAt(1, table->FieldByName("FECHA").Index()).bytes(), "03/02/2024");
    } else {
        key(Qt::Key_Escape);
        EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(table->textAt(1, table->FieldByName("PESO").Index()).bytes(), "2,5");
    }
}

// In 12.49,5 the group after the dot has two digits instead of three, so Peso refuses it.
INSTANTIATE_TEST_SUITE_P(Cells, RefusedTextStays,
                         ::testing::Values(RefusedCase{GridFixture::Fecha, "31/02/2024", "down"},
                                           RefusedCase{GridFixture::Fecha, "31/02/2024", "click"},
                                           RefusedCase{GridFixture::Fecha, "31/02/2024", "tab"},
                                           RefusedCase{GridFixture::Peso, "12.49,5", "down"},
                                           RefusedCase{GridFixture::Peso, "12.49,5", "click"}));

// The grid reads numbers as the numeric boxes do: the grouped form too, groups only in their places.
TEST_F(GridFixture, ReadsANumberGroupedOrPlainAsTheBoxesDo) {
    editingGrid();
    const int peso = table->FieldByName("PESO").Index();
    // The group separator is read but not stored: 1.249,97 and 1249,97 both end up as 1249,97. An
    // empty cell is stored empty, not as zero.
    struct {
        const char* typed;
        const char* stored;
    } const cases[] = {{"1.249,97", "1249,97"}, {"1249,97", "1249,97"}, {"", ""}};
    for (const auto& c : cases) {
        focusCell(0, Peso);
        type(QString::fromLatin1(c.typed));
        // type() with an empty string merely selects the old text, so Delete is needed to clear
        // the cell.
        if (*c.typed == '\0')
            key(Qt::Key_Delete);
        key(Qt::Key_Down);
        ASSERT_TRUE(messages.messages.empty()) << c.typed;
        EXPECT_EQ(table->textAt(0, peso).bytes(), c.stored) << c.typed;
        key(Qt::Key_Up);
    }
}

// Tab walks the cells only with dgTabs; Ctrl+Tab and Ctrl+Shift+Tab leave the grid either way, from an
// open cell editor too.
TEST_F(GridFixture, CtrlTabLeavesTheGridAndTabOnlyWithoutTabs) {
    auto* before = new QLineEdit(&window);
    window.layout()->addWidget(before);
    // Puts the grid between two fields, so that moves forward and backward end in different places
    // and can be told apart.
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, elsewhere);

    editingGrid();
    ASSERT_TRUE(editorOpen());
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), elsewhere);
    focusCell(0, Desc);
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), before);

    grid->setOptions(defaultGridOptions & ~dgTabs);
    grid->setReadOnly(true);
    focusCell(0, Fecha);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), elsewhere);
    focusCell(0, Fecha);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), before);
    EXPECT_EQ(table->currentIndex(), 0);
}

} // namespace
