#pragma once

#include "data/RegionalSettings.h"

#include <QLineEdit>
#include <QString>

// The numeric edit of the entry windows. While it has the focus it shows the plain number for typing
// ("1234,5": digits, one decimal separator, a leading '-', at most maxLength() characters and
// decimalPlaces() decimals); otherwise it shows the value in its display format with the separators of
// the regional settings ("1.234,500"). Zero is shown as a number unless zeroEmpty is set.
class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr,
                           const RegionalSettings& regional = RegionalSettings::spanish());

    // The number typed so far while editing, the value otherwise; an empty entry or a lone '-' is 0.
    double value() const;
    void setValue(double value);

    // Sets the value from a text in the regional form ("0", "1234,5", "1.234,500").
    // Throws EConvertError for a text that is not a number. Hides QLineEdit::setText().
    void setText(const QString& text);

    int decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int places);
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    // The limit applies to what the user types; the formatted display may be longer.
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
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Validator;

    double parse(const QString& text) const;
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
};
