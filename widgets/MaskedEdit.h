#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <vector>

// A line edit that takes its input through an edit mask "<mask>;<save literals>;<blank>", the form the
// entry windows use: "!99/99/0000;1; " for dates and "!0000;1; " for years.
//   '0'  a digit that must be typed;   '9'  a digit that may stay blank;   anything else  a literal.
//   A leading '!' keeps blanks at the front of each field (typing a literal right-justifies the digits
//   typed so far) and drops the leading blanks from text().
//   "1" in the second field keeps the literals in text(); the third field is the blank character.
// The edit always holds the whole mask: typing overwrites, Backspace and Delete blank a position.
// Leaving the edit (Tab, click elsewhere) with a changed, incomplete entry is refused with the program's
// message and the focus comes back; Esc restores the text the edit had when it was entered. A button of
// the same window pressed meanwhile (a quick click, Space) does not act: the refusal comes first.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    // Throws std::invalid_argument for a mask character this edit does not support.
    explicit MaskedEdit(const QString& editMask, QWidget* parent = nullptr);

    QString editMask() const { return editMask_; }

    // The text as the program reads it (literals kept when saved, leading blanks dropped under '!').
    // Hides QLineEdit::text(), which returns the edit text unchanged.
    QString text() const;
    // Lays the text onto the mask position by position; what does not fit a position becomes blank.
    // Also the design text and the text Esc returns to. Hides QLineEdit::setText().
    void setText(const QString& text);

    // The text as shown: every position of the mask, blanks included.
    QString editText() const { return QLineEdit::text(); }
    // Every required position holds a digit.
    bool isComplete() const;

    static QString invalidInputMessage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Required, Optional, Literal };
    struct Position {
        Kind kind;
        QChar literal;
    };

    bool isLiteral(int index) const { return positions_[index].kind == Kind::Literal; }
    bool accepts(int index, QChar c) const;
    void typeCharacter(QChar c);
    bool jumpPastLiteral(QChar c);
    void blankSelection();
    void blankBefore();
    void blankAt();
    void paste();
    void applyEdit(const QString& shown, int cursor);
    void refuseIncompleteEntry();
    void watchButtons();
    bool mustRefuseExit() const;

    QString editMask_;
    std::vector<Position> positions_;
    bool leadingBlanks_ = false;
    bool saveLiterals_ = true;
    QChar blank_ = u' ';
    QString textOnEntry_;
    bool refusing_ = false;             // taking the focus back and saying why
    bool refusalPending_ = false;       // left with an incomplete entry; the refusal has not run yet
    QPointer<QObject> swallowedButton_; // its press was refused: its release must not click either
};
