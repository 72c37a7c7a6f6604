/*
 * Checks MaskedEdit, a line edit whose mask fixes its length, its literals and what fits at each
 * position. The first tests lay text on with setText and read back the display, the value handed
 * out and whether it is complete. The typing tests send key events to a focused edit in an active
 * window that has a second field to leave to. They follow one entry from gaining the focus to
 * either leaving, which is refused when the text is changed and incomplete, or Esc, which returns
 * to the text held on entry.
 */
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"
#include "widgets/MaskedEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The 1 after the first semicolon keeps the literals in text(). As the cases below show, a 9
// position may stay blank in a complete entry, while a 0 position may not.
const QString dateMask = QStringLiteral("!99/99/0000;1; ");
const QString yearMask = QStringLiteral("!0000;1; ");
const QString blankDate = QStringLiteral("  /  /    ");

struct LayCase {
    QString mask;
    QString given;
    QString shown;
    // What text() returns: the display without its leading blanks, and without the literals if the
    // mask does not save them. Trailing blanks stay, as in '05/03/20  '.
    QString text;
    bool complete;
};

class MaskedEditLaying : public ::testing::TestWithParam<LayCase> {};

TEST_P(MaskedEditLaying, LaysTextOntoTheMask) {
    const LayCase& c = GetParam();
    MaskedEdit edit(c.mask);
    edit.setText(c.given);
    EXPECT_EQ(edit.editText(), c.shown);
    EXPECT_EQ(edit.text(), c.text);
    EXPECT_EQ(edit.isComplete(), c.complete);
}

// In 'ab/03/2001' the letters fit nowhere and leave blanks, while the slash keeps month and year
// in their places; the entry still counts as complete because only 9 positions are blank. In
// '05/03/20019' the mask is full after ten characters and the final 9 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskedEditLaying,
    ::testing::Values(
        LayCase{dateMask, blankDate, blankDate, QStringLiteral("/  /    "), false},
        LayCase{dateMask, QStringLiteral("05/03/2001"), QStringLiteral("05/03/2001"),
                QStringLiteral("05/03/2001"), true},
        // Day and month digits may stay blank; only the leading blanks leave the text.
        LayCase{dateMask, QStringLiteral(" 5/ 3/2001"), QStringLiteral(" 5/ 3/2001"),
                QStringLiteral("5/ 3/2001"), true},
        LayCase{dateMask, QStringLiteral("05/03/20019"), QStringLiteral("05/03/2001"),
                QStringLiteral("05/03/2001"), true},
        LayCase{dateMask, QStringLiteral("ab/03/2001"), QStringLiteral("  /03/2001"),
                QStringLiteral("/03/2001"), true},
        LayCase{dateMask, QStringLiteral("05/03/20"), QStringLiteral("05/03/20  "),
                QStringLiteral("05/03/20  "), false},
        LayCase{dateMask, {}, blankDate, QStringLiteral("/  /    "), false},
        LayCase{yearMask, QStringLiteral("    "), QStringLiteral("    "), QString(), false},
        LayCase{yearMask, QStringLiteral("2024"), QStringLiteral("2024"), QStringLiteral("2024"), true},
        LayCase{yearMask, QStringLiteral("20 4"), QStringLiteral("20 4"), QStringLiteral("20 4"), false},
        // Without saved literals the text holds the digits only.
        LayCase{QStringLiteral("!99/99/0000;0; "), QStringLiteral("05032001"), QStringLiteral("05/03/2001"),
                QStringLiteral("05032001"), true}));

TEST(MaskedEdit, RefusesMaskCharactersItDoesNotKnow) {
    EXPECT_THROW(MaskedEdit(QStringLiteral("LL/00;1; ")), std::invalid_argument);
}

TEST(MaskedEdit, MaximumLengthIsTheMask) {
    // Eight digits and two slashes; the leading ! and the parts after the semicolons take up no
    // position.
    EXPECT_EQ(MaskedEdit(dateMask).maxLength(), 10);
    EXPECT_EQ(MaskedEdit(yearMask).maxLength(), 4);
}

// A window with the edit and a second field to move the focus to, as on the entry windows.
class MaskedEditTyping : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&date);
        layout->addWidget(&next);
        date.setText(blankDate);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        enter();
    }

    // Gives each entry the same start, whatever the focus change left selected: a remaining
    // selection would be blanked by the first key.
    void enter() {
        date.setFocus(Qt::TabFocusReason);
        date.deselect();
        date.setCursorPosition(0);
    }

    // The two passes let events queued by the focus change, and events those queue in turn, run
    // before the test looks at focus and messages.
    void leaveWithTab() {
        QTest::keyClick(&date, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Declared before the two edits, which the layout makes its children. Members are destroyed in
    // reverse order, so the edits detach themselves first and the window does not try to delete
    // them.
    QWidget window;
    MaskedEdit date{dateMask};
    QLineEdit next;
    MessageRecorder recorder;
};

struct TypingCase {
    const char* keys;
    QString shown;
};

class MaskedEditKeys : public MaskedEditTyping, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(MaskedEditKeys, TypesIntoTheMask) {
    QTest::keyClicks(&date, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(date.editText(), GetParam().shown);
}

// For '5/3/2001' the 5 first lands at position 0; the slash then shifts it right to ' 5' and moves
// on to the month, where the same happens to the 3. In 'x5-y' the other keys are ignored, so the 5
// stays on the left.
INSTANTIATE_TEST_SUITE_P(
    Dates, MaskedEditKeys,
    ::testing::Values(TypingCase{"05032001", QStringLiteral("05/03/2001")},
                      // Typing the separator ends the field; its digits move to the right.
                      TypingCase{"5/3/2001", QStringLiteral(" 5/ 3/2001")},
                      TypingCase{"12/3/2001", QStringLiteral("12/ 3/2001")},
                      TypingCase{"x5-y", QStringLiteral("5 /  /    ")},
                      TypingCase{"050320019", QStringLiteral("05/03/2001")}));

TEST_F(MaskedEditTyping, BackspaceAndDeleteBlankPositionsAndSkipLiterals) {
    QTest::keyClicks(&date, QStringLiteral("0503"));
    // The four digits fill positions 0, 1, 3 and 4, and the cursor steps over the slash at 5 to
    // wait at 6.
    EXPECT_EQ(date.cursorPosition(), 6);
    // Steps back over that slash and blanks the 3 at position 4. Nothing shifts left, so the text
    // keeps its ten characters.
    QTest::keyClick(&date, Qt::Key_Backspace);
    EXPECT_EQ(date.editText(), QStringLiteral("05/0 /    "));
    QTest::keyClick(&date, Qt::Key_Backspace);
    QTest::keyClick(&date, Qt::Key_Backspace);
    EXPECT_EQ(date.editText(), QStringLiteral("0 /  /    "));
    date.setCursorPosition(0);
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_EQ(date.editText(), blankDate);
}

TEST_F(MaskedEditTyping, TypingOverASelectionBlanksItFirst) {
    date.setText(QStringLiteral("05/03/2001"));
    enter();
    date.selectAll();
    QTest::keyClick(&date, Qt::Key_7);
    EXPECT_EQ(date.editText(), QStringLiteral("7 /  /    "));
}

TEST_F(MaskedEditTyping, PasteTypesTheClipboardThroughTheMask) {
    QApplication::clipboard()->setText(QStringLiteral("1/12/1999"));
    // Goes through the same separator rule as typed keys: the slash after the 1 ends the day and
    // moves the digit to the right.
    QTest::keyClick(&date, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(date.editText(), QStringLiteral(" 1/12/1999"));
    EXPECT_EQ(date.text(), QStringLiteral("1/12/1999"));
}

TEST_F(MaskedEditTyping, LeavingAnIncompleteEntryIsRefusedAndEscRestoresIt) {
    QTest::keyClicks(&date, QStringLiteral("0503"));
    leaveWithTab();

    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Valor de entrada inválido.  Presione <ESC> para cancelar los cambios"));
    EXPECT_TRUE(date.hasFocus());
    EXPECT_EQ(date.editText(), QStringLiteral("05/03/    "));

    QTest::keyClick(&date, Qt::Key_Escape);
    EXPECT_EQ(date.editText(), blankDate);
    // The restored blank date is incomplete too, but it is unchanged, so this time the focus may
    // leave and no second message appears.
    leaveWithTab();
    EXPECT_TRUE(next.hasFocus());
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(MaskedEditTyping, CompleteOrUntouchedEntriesLeaveFreely) {
    leaveWithTab(); // the design text, never changed
    EXPECT_TRUE(next.hasFocus());

    enter();
    QTest::keyClicks(&date, QStringLiteral("5/3/2001"));
    leaveWithTab();
    EXPECT_TRUE(next.hasFocus());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(date.text(), QStringLiteral("5/ 3/2001"));
}

TEST_F(MaskedEditTyping, EscRestoresTheTextFromWhenTheEditWasEntered) {
    date.setText(QStringLiteral("01/01/2000"));
    // SetUp entered the edit while it was blank. Leaving and entering again makes 01/01/2000 the
    // text that Esc has to return to.
    next.setFocus();
    enter();
    QTest::keyClicks(&date, QStringLiteral("31122024"));
    QTest::keyClick(&date, Qt::Key_Escape);
    EXPECT_EQ(date.editText(), QStringLiteral("01/01/2000"));
    EXPECT_FALSE(date.isModified());
}

TEST(MaskedEditInDialog, EscClosesTheDialogOnlyWhenNothingWasChanged) {
    QDialog dialog;
    auto* year = new MaskedEdit(yearMask, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(year);
    year->setText(QStringLiteral("2020"));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    year->setFocus();
    // The mask is already full, so with the cursor at the end the 1 would be dropped, nothing
    // would have changed and the first Esc would close the dialog.
    year->setCursorPosition(0);

    QTest::keyClick(year, Qt::Key_1);
    // This Esc is used up by restoring 2020; the next one finds nothing to restore and reaches the
    // dialog.
    QTest::keyClick(year, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(year->text(), QStringLiteral("2020"));
    QTest::keyClick(year, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
