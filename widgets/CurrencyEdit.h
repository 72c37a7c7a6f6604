#pragma once

#include "data/RegionalSettings.h"

#include <QLineEdit>
#include <QString>

#include <optional>

// The numeric edit of the entry windows. While it has the focus it shows the plain number for typing
// ("1234,5"); otherwise it shows the value in its display format with the separators of the regional
// settings ("1.234,500"). What is typed is read back exactly through readTypedNumber, in either form:
// "1.249,97" and "1249,97" are both 1249,97, the thousands separator only where groups of three put it,
// at most decimalPlaces() decimals. The numeric keypad's decimal key types the decimal separator.
// A text that cannot be read so is kept as typed and shown as wrong, never cut to what can be read, and
// value() then refuses it with a message that names the box. Zero is shown as a number unless zeroEmpty
// is set.
inline constexpr const char* msgUnreadableNumber =
    "La casilla «%s» tiene «%s», que no es un número válido. Escríbalo como %s o %s.";

class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr,
                           const RegionalSettings& regional = RegionalSettings::spanish());

    // The number typed so far while editing, the value otherwise; an empty entry or a lone '-' is 0.
    // Throws EConvertError, naming the box, while the text shown cannot be read as a number.
    double value() const;
    // Whether the box holds a text it cannot read, and shows it as wrong.
    bool isShownWrong() const { return wrong_; }
    // The name the box's messages give it, as its label calls it ("Precio").
    void setBoxName(const QString& name) { boxName_ = name; }
    void setValue(double value);

    // Sets the value from a text in the regional form ("0", "1234,5", "1.234,500").
    // Throws EConvertError for a text that is not a number. Hides QLineEdit::setText().
    void setText(const QString& text);

    int decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int places);
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    // The limit applies to what the user types, thousands separators not counted; the formatted display
    // may be longer.
    // Hides QLineEdit::maxLength().
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    void setZeroEmpty(bool empty);

    // The text shown when not editing, for a given value.
    QString displayText(double value) const;
    // The text shown for typing, for a given value.
    QString editingText(double value) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Validator;

    double parse(const QString& text) const;
    // The typed text read as a number; nothing when it cannot be read.
    std::optional<double> typedValue() const;
    std::optional<double> readTyped(const QString& text) const;
    void setShownWrong(bool wrong);
    void showValue();
    void fitShownText();
    qreal textRoom() const;

    RegionalSettings regional_;
    double value_ = 0;
    int decimalPlaces_ = 3;
    QString displayFormat_ = QStringLiteral(",0.000;-,0.000");
    int maxLength_ = 32767;
    bool zeroEmpty_ = false;
    bool editing_ = false;
    bool fitting_ = false;
    bool wrong_ = false;
    QString boxName_;
};
