/*
 * Checks how formatWithDisplayFormat turns a double into text and how TCurrencyEdit converts both
 * ways between its value and its text. The first tests use boxes that are never shown, through
 * setValue, setText and value(). The later ones send key events to a box on an active window,
 * where focus decides the form: plain number while editing, display format after leaving.
 * Unreadable text makes setText throw and leaves the value alone, whereas the same kind of text
 * typed by hand stays in the box, is marked wrong and makes value() throw.
 */
#include "data/Errors.h"
#include "tests/widgets/QtPrinting.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/DisplayFormat.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString amountFormat = QStringLiteral(",0.000;-,0.000");
const RegionalSettings english{'.', ',', '/'};

struct FormatCase {
    double value;
    QString format;
    RegionalSettings regional;
    QString shown;
};

class DisplayFormatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormatting, FormatsLikeTheDisplayFormatSays) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatWithDisplayFormat(c.value, c.format, c.regional), c.shown) << c.value;
}

// 999.9996 carries through its digits and gains a group, giving 1.000,000, and -0.0004 rounds to
// zero and must lose its minus sign. With a single section the minus is put in front of the text
// (-2,0 kg), whereas a negative section supplies its own marks, so -2 under (0.00) shows brackets
// and no minus. With #.## missing digits are not filled in, so 0.5 is ,5.
INSTANTIATE_TEST_SUITE_P(
    Amounts, DisplayFormatting,
    ::testing::Values(
        FormatCase{0, amountFormat, RegionalSettings::spanish(), QStringLiteral("0,000")},
        FormatCase{0.5, amountFormat, RegionalSettings::spanish(), QStringLiteral("0,500")},
        FormatCase{1234.5, amountFormat, RegionalSettings::spanish(), QStringLiteral("1.234,500")},
        FormatCase{-1234.5, amountFormat, RegionalSettings::spanish(), QStringLiteral("-1.234,500")},
        FormatCase{1234567.891, amountFormat, RegionalSettings::spanish(), QStringLiteral("1.234.567,891")},
        FormatCase{123, amountFormat, RegionalSettings::spanish(), QStringLiteral("123,000")},
        FormatCase{1234.5, amountFormat, english, QStringLiteral("1,234.500")},
        // Rounded half away from zero from the number's 15-digit decimal form.
        FormatCase{2.6755, amountFormat, RegionalSettings::spanish(), QStringLiteral("2,676")},
        FormatCase{1.0005, amountFormat, RegionalSettings::spanish(), QStringLiteral("1,001")},
        FormatCase{999.9996, amountFormat, RegionalSettings::spanish(), QStringLiteral("1.000,000")},
        FormatCase{-0.0004, amountFormat, RegionalSettings::spanish(), QStringLiteral("0,000")},
        FormatCase{1e15, amountFormat, RegionalSettings::spanish(),
                   QStringLiteral("1.000.000.000.000.000,000")},
        // The other parts of a format: optional digits, a zero section, literal text, no grouping.
        FormatCase{0.5, QStringLiteral("#.##"), RegionalSettings::spanish(), QStringLiteral(",5")},
        FormatCase{0, QStringLiteral("0.00;(0.00);cero"), RegionalSettings::spanish(),
                   QStringLiteral("cero")},
        FormatCase{-2, QStringLiteral("0.00;(0.00);cero"), RegionalSettings::spanish(),
                   QStringLiteral("(2,00)")},
        FormatCase{-2, QStringLiteral("0.0 kg"), RegionalSettings::spanish(), QStringLiteral("-2,0 kg")},
        FormatCase{12345, QStringLiteral("0"), RegionalSettings::spanish(), QStringLiteral("12345")}));

TEST(CurrencyEdit, StartsAtZeroShownAsANumber) {
    TCurrencyEdit edit;
    EXPECT_EQ(edit.value(), 0.0);
    EXPECT_EQ(edit.QLineEdit::text(), QStringLiteral("0,000"));
    EXPECT_EQ(edit.decimalPlaces(), 3);
    EXPECT_EQ(edit.displayFormat(), amountFormat);

    // The option takes effect on the shown text at once, without a new setValue.
    edit.setZeroEmpty(true);
    EXPECT_EQ(edit.QLineEdit::text(), QString());
}

struct TextCase {
    QString text;
    double value;
    QString shown;
};

class CurrencyEditText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CurrencyEditText, TakesTheValueFromARegionalText) {
    TCurrencyEdit edit;
    // A value other than the default, so that the cases expecting 0 prove that setText stored it;
    // on a fresh box they would pass even if setText did nothing.
    edit.setValue(99);
    edit.setText(GetParam().text);
    EXPECT_DOUBLE_EQ(edit.value(), GetParam().value);
    EXPECT_EQ(edit.QLineEdit::text(), GetParam().shown);
}

// Grouping is optional on input, spaces around the number are ignored, and an empty text counts as
// zero rather than as an error. The accepted text is rewritten in the display format: 12,5 becomes
// 12,500.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyEditText,
                         ::testing::Values(TextCase{QStringLiteral("0"), 0, QStringLiteral("0,000")},
                                           TextCase{QStringLiteral("12,5"), 12.5, QStringLiteral("12,500")},
                                           TextCase{QStringLiteral("1.234,5"), 1234.5,
                                                    QStringLiteral("1.234,500")},
                                           TextCase{QStringLiteral(" -7 "), -7, QStringLiteral("-7,000")},
                                           TextCase{QString(), 0, QStringLiteral("0,000")}));

TEST(CurrencyEdit, RefusesATextThatIsNotANumber) {
    TCurrencyEdit edit;
    edit.setValue(5);
    // Letters, a second decimal separator and a lone minus sign. setText refuses the lone minus,
    // though the same key typed into a focused box reads as zero once the box is left.
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("1,2,3"), QStringLiteral("-")}) {
        try {
            edit.setText(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + bad.toStdString() + "' no es un valor de coma flotante válido");
        }
    }
    EXPECT_EQ(edit.value(), 5.0);
}

TEST(CurrencyEdit, RefusesANumberBeyondTheLargestDoubleRatherThanClampingIt) {
    TCurrencyEdit edit;
    edit.setValue(5);
    // A 1 and 330 zeros is 1e330, past the largest double of about 1.8e308. The text is made of
    // digits alone, so its size is the reason for refusing it.
    const QString huge = QStringLiteral("1") + QString(330, u'0');
    EXPECT_THROW(edit.setText(huge), EConvertError);
    EXPECT_EQ(edit.value(), 5.0);
}

// A plain QLineEdit cuts text set by the program to its maxLength, so here the limit of 9 has to
// apply to typing alone: nine digits grow to the 15 characters of 123.456.789,000.
TEST(CurrencyEdit, DisplayMayBeLongerThanTheTypingLimit) {
    TCurrencyEdit edit;
    edit.setMaxLength(9);
    edit.setValue(123456789);
    EXPECT_EQ(edit.QLineEdit::text(), QStringLiteral("123.456.789,000"));
}

TEST(CurrencyEdit, UsesTheRegionalSettingsGiven) {
    TCurrencyEdit edit(nullptr, english);
    edit.setText(QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(edit.value(), 1234.5);
    EXPECT_EQ(edit.QLineEdit::text(), QStringLiteral("1,234.500"));
}

// The edit on a window with another field, typed into through the keyboard.
class CurrencyEditTyping : public ::testing::Test {
protected:
    // Key events and focus changes need an active window, hence the wait; the fatal assertion
    // keeps the test body from running without one. Focus goes to the other field last, so a test
    // starts outside the amount box and sees the display format.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&amount);
        layout->addWidget(&next);
        amount.setMaxLength(9);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        next.setFocus();
    }

    // Entering by Tab makes the line edit select its whole text, so keys typed next replace the
    // old number instead of being added to it.
    void enter() { amount.setFocus(Qt::TabFocusReason); }
    void leave() { QTest::keyClick(&amount, Qt::Key_Tab); }

    // Declared before its two children, which the layout puts under it: members are destroyed in
    // reverse order, so both leave the window before its destructor would delete them.
    QWidget window;
    TCurrencyEdit amount;
    QLineEdit next;
};

TEST_F(CurrencyEditTyping, ShowsThePlainNumberWhileEditingAndTheFormatAfter) {
    amount.setValue(1234.5);
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("1.234,500"));
    enter();
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("1234,5"));
    EXPECT_EQ(amount.selectedText(), QStringLiteral("1234,5"));

    QTest::keyClicks(&amount, QStringLiteral("-12,75"));
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("-12,75"));
    // value() follows the keys while the box still has the focus, before the display format is
    // applied.
    EXPECT_DOUBLE_EQ(amount.value(), -12.75);

    leave();
    EXPECT_TRUE(next.hasFocus());
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("-12,750"));
    EXPECT_DOUBLE_EQ(amount.value(), -12.75);
}

// The case structures below keep pointers to the settings, so these must be objects that outlive
// the parameter lists.
const RegionalSettings spanishSettings = RegionalSettings::spanish();
// es_MX writes numbers as en_US does.
const RegionalSettings mexican{'.', ',', '/'};

// Keys typed into an empty box, then the box left: either the number read, shown in the display form,
// or the text kept as typed and shown as wrong.
struct KeysCase {
    const RegionalSettings* regional;
    const char* keys;
    // What the box holds before Tab. It differs from keys where some are not taken: 1a2b leaves
    // 12.
    QString typed;
    std::optional<double> value;
    QString shown;
};

// A box with the given settings on an active window, beside another field, the box focused.
struct ActiveBox {
    // A fatal gtest assertion cannot be used in a constructor, so the result of waiting for
    // activation is kept in active, and the tests assert it before sending keys.
    explicit ActiveBox(const RegionalSettings& regional) {
        auto* layout = new QVBoxLayout(&window);
        amount = new TCurrencyEdit(&window, regional);
        next = new QLineEdit(&window);
        layout->addWidget(amount);
        layout->addWidget(next);
        amount->setMaxLength(9);
        amount->setBoxName(QStringLiteral("Precio"));
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        amount->setFocus(Qt::TabFocusReason);
    }
    QWidget window;
    TCurrencyEdit* amount;
    QLineEdit* next;
    bool active = false;
};

class CurrencyEditKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(CurrencyEditKeys, TakeTheNumberAsTypedOrShowItWrong) {
    const KeysCase& c = GetParam();
    ActiveBox box(*c.regional);
    ASSERT_TRUE(box.active);
    TCurrencyEdit* amount = box.amount;
    QLineEdit* next = box.next;

    QTest::keyClicks(amount, QString::fromLatin1(c.keys));
    EXPECT_EQ(amount->QLineEdit::text(), c.typed);
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(amount->QLineEdit::text(), c.shown);
    EXPECT_EQ(amount->isShownWrong(), !c.value.has_value());
    if (c.value) {
        EXPECT_EQ(amount->value(), *c.value);
    } else {
        // value() must throw instead of falling back to a number, and its message has to carry
        // both the box's name and the text as typed.
        try {
            amount->value();
            ADD_FAILURE() << "read " << c.keys;
        } catch (const EConvertError& error) {
            EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("«Precio»")) << c.keys;
            EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr(c.typed.toStdString()));
        }
    }
}

// The length limit counts no group separators: 1234567890 loses its tenth digit, and so does
// 123.456.7890, although the text kept is eleven characters long. A text can pass key by key and
// still be wrong as a whole, as 5- and 1,2,3 show. In 12.49,97 the group after the dot has two
// digits instead of three.
INSTANTIATE_TEST_SUITE_P(
    Keys, CurrencyEditKeys,
    ::testing::Values(
        // The form the box displays reads back as it is shown, and so does the plain form.
        KeysCase{&spanishSettings, "1.249,97", QStringLiteral("1.249,97"), 1249.97,
                 QStringLiteral("1.249,970")},
        KeysCase{&spanishSettings, "1249,97", QStringLiteral("1249,97"), 1249.97,
                 QStringLiteral("1.249,970")},
        KeysCase{&spanishSettings, "2.000,000", QStringLiteral("2.000,000"), 2000,
                 QStringLiteral("2.000,000")},
        KeysCase{&english, "1,500.25", QStringLiteral("1,500.25"), 1500.25, QStringLiteral("1,500.250")},
        KeysCase{&mexican, "1,234.56", QStringLiteral("1,234.56"), 1234.56, QStringLiteral("1,234.560")},
        KeysCase{&spanishSettings, ",5", QStringLiteral(",5"), 0.5, QStringLiteral("0,500")},
        KeysCase{&spanishSettings, "-", QStringLiteral("-"), 0, QStringLiteral("0,000")},
        // Keys that make no number are not taken; the length limit leaves the groups out.
        KeysCase{&spanishSettings, "1a2b", QStringLiteral("12"), 12, QStringLiteral("12,000")},
        KeysCase{&spanishSettings, "1234567890", QStringLiteral("123456789"), 123456789,
                 QStringLiteral("123.456.789,000")},
        KeysCase{&spanishSettings, "123.456.7890", QStringLiteral("123.456.789"), 123456789,
                 QStringLiteral("123.456.789,000")},
        // Groups out of place, the other locale's form, too many decimals: kept as typed, shown wrong.
        KeysCase{&spanishSettings, "12.49,97", QStringLiteral("12.49,97"), std::nullopt,
                 QStringLiteral("12.49,97")},
        KeysCase{&spanishSettings, "1,500.25", QStringLiteral("1,500.25"), std::nullopt,
                 QStringLiteral("1,500.25")},
        KeysCase{&english, "1.249,97", QStringLiteral("1.249,97"), std::nullopt, QStringLiteral("1.249,97")},
        KeysCase{&spanishSettings, "1,23456", QStringLiteral("1,23456"), std::nullopt,
                 QStringLiteral("1,23456")},
        KeysCase{&spanishSettings, "1,2,3", QStringLiteral("1,2,3"), std::nullopt, QStringLiteral("1,2,3")},
        KeysCase{&spanishSettings, "5-", QStringLiteral("5-"), std::nullopt, QStringLiteral("5-")}));

struct KeypadCase {
    const RegionalSettings* regional;
    Qt::Key key;
    QString typed;
};

class KeypadDecimalKey : public ::testing::TestWithParam<KeypadCase> {};

// The keypad's point or comma stands for the decimal separator of the settings, whichever of the
// two the keyboard layout sends. KeypadModifier tells it apart from the ordinary key, which in a
// Spanish box types a point as group separator.
TEST_P(KeypadDecimalKey, TypesTheDecimalSeparator) {
    ActiveBox box(*GetParam().regional);
    ASSERT_TRUE(box.active);
    QTest::keyClicks(box.amount, QStringLiteral("12"));
    QTest::keyClick(box.amount, GetParam().key, Qt::KeypadModifier);
    QTest::keyClick(box.amount, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(box.amount->QLineEdit::text(), GetParam().typed);
    EXPECT_EQ(box.amount->value(), 12.5);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeypadDecimalKey,
    ::testing::Values(KeypadCase{&spanishSettings, Qt::Key_Period, QStringLiteral("12,5")},
                      KeypadCase{&spanishSettings, Qt::Key_Comma, QStringLiteral("12,5")},
                      KeypadCase{&english, Qt::Key_Comma, QStringLiteral("12.5")},
                      KeypadCase{&english, Qt::Key_Period, QStringLiteral("12.5")}));

TEST_F(CurrencyEditTyping, AWrongTextStaysForCorrectionAndIsShownAsWrong) {
    amount.setValue(7);
    const QColor usualBase = amount.palette().color(QPalette::Base);
    enter();
    QTest::keyClicks(&amount, QStringLiteral("1.24,9"));
    leave();
    EXPECT_TRUE(amount.isShownWrong());
    EXPECT_NE(amount.palette().color(QPalette::Base), usualBase);
    EXPECT_THROW(amount.value(), EConvertError);

    // Back in the box the text is still there; once it reads, the box is right again.
    enter();
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("1.24,9"));
    // Position 4 lies between 1.24 and the comma, so the 9 completes the group and gives 1.249,9.
    // Moving the cursor also drops the selection made on entry; without that the 9 would replace
    // the whole text.
    amount.setCursorPosition(4);
    QTest::keyClick(&amount, Qt::Key_9);
    EXPECT_FALSE(amount.isShownWrong());
    EXPECT_EQ(amount.palette().color(QPalette::Base), usualBase);
    leave();
    EXPECT_EQ(amount.value(), 1249.9);
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("1.249,900"));
}

TEST_F(CurrencyEditTyping, ANumberBeyondTheLargestDoubleIsShownWrongNotClamped) {
    // The fixture's limit of 9 would cut the 331 digits down to a readable number, and nothing
    // would be refused.
    amount.setMaxLength(400);
    enter();
    QTest::keyClicks(&amount, QStringLiteral("1") + QString(330, u'0'));
    leave();
    EXPECT_TRUE(amount.isShownWrong());
    EXPECT_THROW(amount.value(), EConvertError);
}

TEST_F(CurrencyEditTyping, AnEmptiedEntryIsZero) {
    amount.setValue(8);
    enter();
    // One Delete empties the box because its text is selected on entry. The text stays empty while
    // editing and turns into a zero on leaving.
    QTest::keyClick(&amount, Qt::Key_Delete);
    EXPECT_EQ(amount.QLineEdit::text(), QString());
    leave();
    EXPECT_EQ(amount.value(), 0.0);
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("0,000"));
}

// Where the box draws the start of its text when painted (the middle of the cursor's rectangle).
int shownCursorX(TCurrencyEdit& edit) {
    // Painting settles how far the line edit has scrolled its text, so the box is painted into a
    // picture before the cursor rectangle is asked for. The result marks the start of the text
    // only while the cursor is at position 0.
    edit.grab();
    const QRectF place = edit.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    return qRound(place.left() + place.width() / 2);
}

TEST_F(CurrencyEditTyping, AFigureTooWideForTheBoxIsShownFromItsFirstDigit) {
    amount.setFixedWidth(60);
    QApplication::processEvents();
    // Frame plus the 2 pixels the line edit leaves beside its text. A start further left would
    // mean that the text is scrolled and its first digits are hidden.
    const int inset = amount.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;

    amount.setValue(1234567890);
    EXPECT_EQ(amount.cursorPosition(), 0);
    EXPECT_GE(shownCursorX(amount), inset);

    amount.setMaxLength(10);
    enter();
    QTest::keyClicks(&amount, QStringLiteral("9876543210"));
    EXPECT_EQ(amount.font().letterSpacing(), 0.0);
    leave();
    EXPECT_EQ(amount.QLineEdit::text(), QStringLiteral("9.876.543.210,000"));
    EXPECT_EQ(amount.cursorPosition(), 0);
    EXPECT_GE(shownCursorX(amount), inset);
    // Too wide even drawn closer: drawn as usual.
    EXPECT_EQ(amount.font().letterSpacing(), 0.0);
}

TEST_F(CurrencyEditTyping, AFigureAlmostFittingIsDrawnCloserAndWhole) {
    // As the entry windows have it: fifteen characters of 10-point Courier New need about 117 pixels.
    amount.setFont(QFont(QStringLiteral("Courier New"), 10));
    amount.setFixedWidth(110);
    QApplication::processEvents();
    amount.setValue(5);
    EXPECT_EQ(amount.font().letterSpacing(), 0.0);
    // Shows as -99.999.999,000, fifteen characters. They have to fit in 105 of the box's 110
    // pixels, so about 12 pixels must be saved, some 0.8 per character.
    amount.setValue(-99999999);
    EXPECT_EQ(amount.font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_LT(amount.font().letterSpacing(), 0.0);
    const QFontMetricsF metrics(amount.font());
    EXPECT_LE(metrics.horizontalAdvance(amount.QLineEdit::text()), amount.width() - 5);
    // A narrower figure goes back to the usual spacing, and so does a wider box.
    amount.setValue(5);
    EXPECT_EQ(amount.font().letterSpacing(), 0.0);
    amount.setValue(-99999999);
    // No value is set after widening, so the resize itself has to bring the spacing back.
    amount.setFixedWidth(300);
    QApplication::processEvents();
    EXPECT_EQ(amount.font().letterSpacing(), 0.0);
}

} // namespace
