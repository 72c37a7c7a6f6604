#include "widgets/CurrencyEdit.h"

#include "data/Errors.h"
#include "data/TypedNumber.h"
#include "widgets/DisplayFormat.h"
#include "widgets/ShownText.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <cmath>
#include <string>

namespace {

// The texts the box reads and shows, as readTypedNumber expects them.
TypedNumberRules rulesFor(int decimalPlaces) {
    return {decimalPlaces, false};
}

// Separators are Windows-1252 bytes, like the tables' texts.
QChar shownSeparator(char separator) {
    return shownText(FileText::fromBytes(std::string(1, separator))).front();
}

} // namespace

// Lets through the characters a number is written with, up to the length limit; whether they make a
// number is judged when the box is left, so a text on its way to "1.249,97" is never cut short.
class TCurrencyEdit::Validator : public QValidator {
public:
    explicit Validator(TCurrencyEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int&) const override {
        const QChar decimal = shownSeparator(edit_.regional_.decimalSeparator);
        const QChar group = shownSeparator(edit_.regional_.thousandSeparator);
        int length = 0;
        for (const QChar c : input) {
            const bool grouping = c == group || (group == QChar(0xA0) && c == u' ');
            if (!grouping && !c.isDigit() && c != decimal && c != u'-' && c != u'+' && c != u' ')
                return Invalid;
            if (c.isDigit() && (c < u'0' || c > u'9'))
                return Invalid;
            if (!grouping)
                ++length;
        }
        if (length > edit_.maxLength_)
            return Invalid;
        return edit_.readTyped(input) ? Acceptable : Intermediate;
    }

private:
    TCurrencyEdit& edit_;
};

TCurrencyEdit::TCurrencyEdit(QWidget* parent, const RegionalSettings& regional)
    : QLineEdit(parent), regional_(regional) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new Validator(*this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (wrong_ && typedValue())
            setShownWrong(false);
    });
    showValue();
}

std::optional<double> TCurrencyEdit::readTyped(const QString& text) const {
    const QString typed = text.trimmed();
    if (typed.isEmpty() || typed == u"-")
        return 0.0;
    return readTypedNumber(fileTextOf(typed).bytes(), regional_, rulesFor(decimalPlaces_));
}

std::optional<double> TCurrencyEdit::typedValue() const {
    return readTyped(QLineEdit::text());
}

double TCurrencyEdit::value() const {
    if (!editing_)
        return value_;
    if (const auto typed = typedValue())
        return *typed;
    const QString example = formatWithDisplayFormat(1249.97, QStringLiteral(",0.00"), regional_);
    const QString plain = formatWithDisplayFormat(1249.97, QStringLiteral("0.00"), regional_);
    throw EConvertError(
        formatMessage(msgUnreadableNumber, {boxName_.toStdString(), QLineEdit::text().toStdString(),
                                            example.toStdString(), plain.toStdString()}));
}

void TCurrencyEdit::setValue(double value) {
    value_ = value;
    editing_ = hasFocus();
    setShownWrong(false);
    showValue();
}

void TCurrencyEdit::setText(const QString& text) {
    setValue(parse(text));
}

double TCurrencyEdit::parse(const QString& text) const {
    const auto parsed = text.trimmed().isEmpty()
                            ? std::optional<double>(0)
                            : readTypedNumber(fileTextOf(text).bytes(), regional_, rulesFor(decimalPlaces_));
    if (!parsed)
        throw EConvertError("'" + text.toStdString() + "' no es un valor de coma flotante válido");
    return *parsed;
}

void TCurrencyEdit::setShownWrong(bool wrong) {
    if (wrong == wrong_)
        return;
    wrong_ = wrong;
    if (!wrong) {
        setPalette(QPalette());
        return;
    }
    QPalette shown = palette();
    shown.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
    shown.setColor(QPalette::Text, QColor(0x9c, 0x00, 0x06));
    setPalette(shown);
}

QString TCurrencyEdit::displayText(double value) const {
    if (value == 0 && zeroEmpty_)
        return {};
    return formatWithDisplayFormat(value, displayFormat_, regional_);
}

QString TCurrencyEdit::editingText(double value) const {
    if (value == 0 && zeroEmpty_)
        return {};
    QString text = QString::number(value, 'f', decimalPlaces_);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0")
        text = QStringLiteral("0");
    return text.replace(u'.', shownSeparator(regional_.decimalSeparator));
}

void TCurrencyEdit::showValue() {
    QLineEdit::setText(editing_ ? editingText(value_) : displayText(value_));
    fitShownText();
}

namespace {

// QLineEdit leaves this much room on either side of its text, and one pixel more for the cursor.
constexpr int lineEditSideMargin = 2;
// The most the characters of a figure are drawn closer together (in pixels each) to show it whole; past
// that the digits would touch.
constexpr int mostTightening = 2;

} // namespace

qreal TCurrencyEdit::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.width() - 2 * lineEditSideMargin - 1;
}

// The display adds separators and decimals to what was typed (ten digits become seventeen characters),
// so the largest figures are wider than the boxes of the entry windows. Such a figure is drawn with its
// characters a pixel or two closer, just enough to show it whole; one wider still is shown from its first
// digit, since the digits cut at the front would change its size without a sign.
void TCurrencyEdit::fitShownText() {
    if (fitting_)
        return;
    const auto tighteningOf = [](const QFont& font) {
        return font.letterSpacingType() == QFont::AbsoluteSpacing ? -qRound(font.letterSpacing()) : 0;
    };
    const auto tightened = [this](int tightening) {
        QFont tight = font();
        tight.setLetterSpacing(QFont::AbsoluteSpacing, -tightening);
        return tight;
    };
    int tightening = 0;
    if (!editing_) {
        const QString shown = QLineEdit::text();
        const qreal room = textRoom();
        while (tightening <= mostTightening &&
               QFontMetricsF(tightened(tightening)).horizontalAdvance(shown) > room)
            ++tightening;
        if (tightening > mostTightening)
            tightening = 0;
    }
    if (tightening != tighteningOf(font())) {
        fitting_ = true;
        setFont(tightened(tightening));
        fitting_ = false;
    }
    if (!editing_)
        setCursorPosition(0);
}

void TCurrencyEdit::setDecimalPlaces(int places) {
    decimalPlaces_ = places;
    showValue();
}

void TCurrencyEdit::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    showValue();
}

void TCurrencyEdit::setMaxLength(int length) {
    maxLength_ = length;
}

void TCurrencyEdit::setZeroEmpty(bool empty) {
    zeroEmpty_ = empty;
    showValue();
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event) {
    // A wrong text stays as typed, for correction.
    if (!editing_) {
        editing_ = true;
        showValue();
    }
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TCurrencyEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitShownText();
}

void TCurrencyEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitShownText();
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching windows keeps the typing form; only leaving the edit ends the entry.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const auto typed = typedValue();
    if (!typed) {
        setShownWrong(true);
        return;
    }
    value_ = *typed;
    editing_ = false;
    showValue();
}

void TCurrencyEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad's decimal key means the decimal point whatever the keyboard layout prints on it.
    const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                               (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (!keypadDecimal) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent decimal(event->type(), event->key(), event->modifiers(),
                      QString(shownSeparator(regional_.decimalSeparator)), event->isAutoRepeat(),
                      ushort(event->count()));
    QLineEdit::keyPressEvent(&decimal);
    event->setAccepted(decimal.isAccepted());
}
