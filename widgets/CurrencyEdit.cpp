#include "widgets/CurrencyEdit.h"

#include "data/Errors.h"
#include "data/ValueText.h"
#include "widgets/DisplayFormat.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <cmath>

// Lets only a plain number through while typing; '.' and ',' both stand for the decimal separator.
class TCurrencyEdit::Validator : public QValidator {
public:
    explicit Validator(TCurrencyEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int&) const override {
        const QChar decimal = QChar::fromLatin1(edit_.regional_.decimalSeparator);
        for (QChar& c : input)
            if (c == u'.' || c == u',')
                c = decimal;
        if (input.size() > edit_.maxLength_)
            return Invalid;
        QString pattern = QStringLiteral("-?[0-9]*");
        if (edit_.decimalPlaces_ > 0)
            pattern += QStringLiteral("(%1[0-9]{0,%2})?")
                           .arg(QRegularExpression::escape(decimal))
                           .arg(edit_.decimalPlaces_);
        const QRegularExpression number(QRegularExpression::anchoredPattern(pattern));
        if (!number.match(input).hasMatch())
            return Invalid;
        // A number past the largest double is refused as it is typed, never taken as the largest.
        QString digits = input;
        if (digits.endsWith(decimal))
            digits.chop(1);
        const bool hasDigit = digits.contains(QRegularExpression(QStringLiteral("[0-9]")));
        if (hasDigit && !parseTypedDecimal(digits.toStdString(), edit_.regional_.decimalSeparator))
            return Invalid;
        return Acceptable;
    }

private:
    TCurrencyEdit& edit_;
};

TCurrencyEdit::TCurrencyEdit(QWidget* parent, const RegionalSettings& regional)
    : QLineEdit(parent), regional_(regional) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new Validator(*this));
    showValue();
}

double TCurrencyEdit::value() const {
    if (!editing_)
        return value_;
    QString typed = QLineEdit::text();
    if (typed.isEmpty() || typed == u"-")
        return 0;
    typed.replace(QChar::fromLatin1(regional_.decimalSeparator), u'.');
    if (typed.endsWith(u'.'))
        typed.chop(1);
    return typed == u"-" ? 0 : QLocale::c().toDouble(typed);
}

void TCurrencyEdit::setValue(double value) {
    value_ = value;
    showValue();
}

void TCurrencyEdit::setText(const QString& text) {
    setValue(parse(text));
}

double TCurrencyEdit::parse(const QString& text) const {
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return 0;
    if (regional_.thousandSeparator != regional_.decimalSeparator)
        plain.remove(QChar::fromLatin1(regional_.thousandSeparator));
    plain.replace(QChar::fromLatin1(regional_.decimalSeparator), u'.');
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const auto parsed =
        number.match(plain).hasMatch() ? parseTypedDecimal(plain.toStdString(), '.') : std::nullopt;
    const double result = parsed.value_or(0);
    if (!parsed)
        throw EConvertError("'" + text.toStdString() + "' no es un valor de coma flotante válido");
    return result;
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
    return text.replace(u'.', QChar::fromLatin1(regional_.decimalSeparator));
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
    value_ = value();
    editing_ = false;
    showValue();
}
