/*
 * Clicks the buttons of a TDBNavigator bound to a three-record TMemTable and checks the table's
 * cursor, state and records afterwards. The base fixture ties table, data source and navigator
 * together, and the parameterised tests reuse it for button enabling and for deletion with or
 * without a question. A derived fixture puts a TDBGrid on the same data source, so text still open
 * in a cell editor has to reach the table before a button acts. The fixture's MessageRecorder lets
 * tests assert that an error was, or was not, reported.
 */
#include "tests/widgets/BoundTable.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDBNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct NavigatorFixture : ::testing::Test {
    std::unique_ptr<TMemTable> table = movementTable({"trigo", "avena", "cebada"});
    // Declared after the table it refers to and before the window, so on teardown the window
    // deletes the navigator while source and table still exist.
    TDataSource source{*table};
    QWidget window;
    TDBNavigator* navigator = new TDBNavigator(&window);
    MessageRecorder messages;

    void SetUp() override {
        navigator->setDataSource(&source);
        navigator->resize(250, 25);
        window.show();
    }
    // Stops at a disabled button, where a click would do nothing and the test would fail later for
    // a less obvious reason. The ASSERT ends only this helper; the calling test goes on with its
    // next line.
    void press(TNavigateBtn which) {
        QToolButton* button = navigator->button(which);
        ASSERT_TRUE(button->isEnabled()) << "button " << which << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // One character per button in enum order, so a whole navigator state compares as a single
    // string.
    QString enabledButtons() const {
        QString shown;
        for (int i = 0; i < navigatorButtonCount; ++i)
            shown += navigator->button(TNavigateBtn(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('.');
        return shown;
    }
};

struct EnablingCase {
    const char* situation;
    std::function<void(TMemTable&)> arrange;
    const char* enabled; // first prior next last insert delete edit post cancel refresh
};

class NavigatorEnabling : public NavigatorFixture, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(NavigatorEnabling, ButtonsFollowTheTableState) {
    GetParam().arrange(*table);
    EXPECT_EQ(enabledButtons(), QString::fromLatin1(GetParam().enabled)) << GetParam().situation;
}

// On the first of three records there is nothing before it, so first and prior are off; post and
// cancel are off because no record is being changed. While editing or inserting, edit goes off,
// post and cancel come on, and all four moves are on even at the first record.
INSTANTIATE_TEST_SUITE_P(
    States, NavigatorEnabling,
    ::testing::Values(EnablingCase{"first record", [](TMemTable&) {}, "..11111..1"},
                      EnablingCase{"middle record", [](TMemTable& records) { records.Next(); }, "1111111..1"},
                      EnablingCase{"last record", [](TMemTable& records) { records.Last(); }, "11..111..1"},
                      EnablingCase{"editing", [](TMemTable& records) { records.Edit(); }, "111111.111"},
                      EnablingCase{"inserting", [](TMemTable& records) { records.Append(); }, "111111.111"},
                      EnablingCase{"empty",
                                   [](TMemTable& records) {
                                       // Leaves the table open with zero records, which differs
                                       // from closed: insert, edit and refresh stay enabled.
                                       while (!records.IsEmpty())
                                           records.Delete();
                                   },
                                   "....1.1..1"},
                      EnablingCase{"closed", [](TMemTable& records) { records.Close(); }, ".........."}));

TEST_F(NavigatorFixture, MovesThroughTheRecords) {
    press(nbLast);
    EXPECT_EQ(table->currentIndex(), 2);
    press(nbPrior);
    EXPECT_EQ(table->currentIndex(), 1);
    press(nbFirst);
    EXPECT_EQ(table->currentIndex(), 0);
    press(nbNext);
    EXPECT_EQ(table->currentIndex(), 1);
}

TEST_F(NavigatorFixture, InsertsEditsPostsCancelsAndRefreshes) {
    // Insert places the new record before the current one, so starting from avena at index 1 puts
    // centeno between trigo and avena.
    table->moveTo(1);
    press(nbInsert);
    ASSERT_EQ(table->State(), TDataSetState::dsInsert);
    table->FieldByName("DESC").SetAsString("centeno");
    press(nbPost);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "centeno", "avena", "cebada"}));

    // The posted record is still the current one, so this edits centeno, and Cancel has to bring
    // that text back over mijo.
    press(nbEdit);
    table->FieldByName("DESC").SetAsString("mijo");
    press(nbCancel);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->FieldByName("DESC").AsString().bytes(), "centeno");

    // Refresh posts a changed record and abandons an untouched new one.
    press(nbEdit);
    table->FieldByName("DESC").SetAsString("mijo");
    press(nbRefresh);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table->FieldByName("DESC").AsString().bytes(), "mijo");
    // No field is filled in, so refresh drops the new record and the count stays at 4: the three
    // from the start plus the one posted above.
    press(nbInsert);
    press(nbRefresh);
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_TRUE(messages.messages.empty());
}

struct NavigatorDeleteCase {
    bool confirm;
    bool answer;
    // Expected number of confirmation questions; when it is 0, the answer plays no part in the
    // result.
    int questions;
    std::vector<std::string> left;
};

class NavigatorDeletion : public NavigatorFixture,
                          public ::testing::WithParamInterface<NavigatorDeleteCase> {};

TEST_P(NavigatorDeletion, DeletesTheCurrentRecord) {
    const NavigatorDeleteCase& c = GetParam();
    // Has to exist before the click, because the question comes up while the click is being
    // handled.
    QuestionRecorder answers(c.answer);
    navigator->setConfirmDelete(c.confirm);
    table->moveTo(1);
    press(nbDelete);
    // An ASSERT, so that questions[0] is not read from an empty list.
    ASSERT_EQ(answers.questions.size(), c.questions);
    if (c.questions > 0) {
        EXPECT_EQ(answers.questions[0], QStringLiteral("¿Borrar registro?"));
    }
    EXPECT_EQ(descriptions(*table), c.left);
}

INSTANTIATE_TEST_SUITE_P(Confirmation, NavigatorDeletion,
                         ::testing::Values(NavigatorDeleteCase{true, true, 1, {"trigo", "cebada"}},
                                           NavigatorDeleteCase{true, false, 1, {"trigo", "avena", "cebada"}},
                                           NavigatorDeleteCase{false, false, 0, {"trigo", "cebada"}}));

TEST_F(NavigatorFixture, ShowsTheChosenButtonsWithTheirHints) {
    EXPECT_EQ(navigator->hint(nbFirst), QStringLiteral("Primer registro"));
    EXPECT_EQ(navigator->hint(nbLast), QStringLiteral("Último registro"));
    EXPECT_EQ(navigator->hint(nbPost), QStringLiteral("Confirmar cambios"));
    EXPECT_EQ(navigator->hint(nbRefresh), QStringLiteral("Refrescar datos"));

    // nbRefresh is listed first, yet the hints go to the visible buttons in their usual order: the
    // fourth to nbLast, the fifth to nbRefresh. nbInsert, fifth among all the buttons, is hidden
    // and keeps its default hint.
    navigator->setVisibleButtons({nbRefresh, nbFirst, nbPrior, nbNext, nbLast});
    navigator->setHints({QStringLiteral("Primer Registro"), QStringLiteral("Registro Anterior"),
                         QStringLiteral("Registro Siguiente"), QStringLiteral("Ultimo Registro"),
                         QStringLiteral("Actualizar Datos")});
    EXPECT_EQ(navigator->hint(nbLast), QStringLiteral("Ultimo Registro"));
    EXPECT_EQ(navigator->hint(nbRefresh), QStringLiteral("Actualizar Datos"));
    EXPECT_EQ(navigator->hint(nbInsert), QStringLiteral("Insertar registro"));
    for (TNavigateBtn hidden : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel})
        EXPECT_FALSE(navigator->button(hidden)->isVisible()) << hidden;
    // The five share the width, left to right in the usual order.
    EXPECT_EQ(navigator->button(nbFirst)->geometry().width(), 50);
    EXPECT_LT(navigator->button(nbLast)->x(), navigator->button(nbRefresh)->x());
    // A width of 250 over five buttons gives 50 each, and QRect::right() is x plus width minus 1,
    // so the last one ends at 249.
    EXPECT_EQ(navigator->button(nbRefresh)->geometry().right(), navigator->width() - 1);
}

// The navigator and a grid typed into, on one data source, as in the editing window.
struct NavigatorAndGrid : NavigatorFixture {
    TDBGrid* grid = new TDBGrid(&window);

    // Replaces the base SetUp without calling it, so the data source and show() are repeated here.
    // The window must be active before the focus is set, because typeIntoCell looks for the cell
    // editor through the application's focus widget.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(navigator);
        layout->addWidget(grid);
        navigator->setDataSource(&source);
        grid->setDataSource(&source);
        grid->setColumns({TColumn("FECHA"), TColumn("DESC")});
        grid->setOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgTabs);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
    // Needs a cell editor that has the focus. Selecting everything makes the keys replace the old
    // text; no Enter or Tab follows, so the new text is still waiting in the editor when a button
    // is pressed.
    void typeIntoCell(const char* text) {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, QString::fromUtf8(text));
    }
};

TEST_F(NavigatorAndGrid, ButtonsTakeWhatIsTypedInTheGridFirst) {
    typeIntoCell("15/03/2024");
    // The date must be stored in row 0 before the cursor moves; the other way round it would end
    // up in row 1.
    press(nbNext);
    EXPECT_EQ(table->currentIndex(), 1);
    EXPECT_EQ(table->textAt(0, 0).bytes(), "15/03/2024");
    EXPECT_EQ(grid->currentIndex().row(), 1);

    typeIntoCell("16/03/2024");
    press(nbRefresh);
    EXPECT_EQ(table->textAt(1, 0).bytes(), "16/03/2024");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(NavigatorAndGrid, ARefusedTextStopsTheButton) {
    typeIntoCell("31/02/2024");
    // Post is off for a record that is only browsed, so typing alone must already have enabled it
    // for press to get through. The refused date then has to stop the post, leaving the record in
    // edit with its stored date.
    press(nbPost);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("'31/02/2024' no es una fecha válida"));
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(table->textAt(0, 0).bytes(), "01/01/2024");

    // Cancel is the way out, so unlike Post it must not be held up by the bad text.
    press(nbCancel);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

} // namespace
