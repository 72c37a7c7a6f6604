/*
 * Implements a line edit that holds one character per mask position, with fixed literals and a
 * blank character in unfilled places. Typing, deleting, cutting and pasting overwrite places in a
 * copy of the shown text, which applyEdit writes back, so nothing shifts. Leaving a modified,
 * incomplete entry marks a refusal as pending; it then takes the focus back and shows an error,
 * from a timer or sooner from an event filter on the window's buttons. Esc restores the text
 * remembered on entry.
 */
#include "widgets/MaskedEdit.h"

#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <stdexcept>

// The mask comes first, then whether text() keeps the literals ("0" drops them), then the blank
// character. "!99/99/0000;1;_" gives ten positions: four optional digits, four required ones and
// two literals, with '_' as the blank.
MaskedEdit::MaskedEdit(const QString& editMask, QWidget* parent) : QLineEdit(parent), editMask_(editMask) {
    const QStringList fields = editMask.split(u';');
    QString mask = fields.value(0);
    if (fields.size() > 1)
        saveLiterals_ = fields[1] != u"0";
    if (fields.size() > 2 && !fields[2].isEmpty())
        blank_ = fields[2].front();
    // Taken off before the loop, which rejects a '!' anywhere else.
    if (mask.startsWith(u'!')) {
        leadingBlanks_ = true;
        mask.remove(0, 1);
    }
    for (QChar c : mask) {
        if (c == u'0')
            positions_.push_back({Kind::Required, {}});
        else if (c == u'9')
            positions_.push_back({Kind::Optional, {}});
        else if (QStringLiteral("LlAaCc#<>\\_!").contains(c))
            throw std::invalid_argument("unsupported edit mask character: " + QString(c).toStdString());
        else
            positions_.push_back({Kind::Literal, c});
    }
    QLineEdit::setMaxLength(int(positions_.size()));
    // Fills the edit to its full length at once; the other methods index the shown text by mask
    // position.
    setText({});
}

// Under '!' only blanks at the very start are dropped: with a space as blank, " 5/ 3/2001" gives
// "5/ 3/2001".
QString MaskedEdit::text() const {
    const QString shown = editText();
    QString result;
    for (int i = 0; i < shown.size(); ++i)
        if (saveLiterals_ || !isLiteral(i))
            result += shown[i];
    if (leadingBlanks_) {
        qsizetype first = 0;
        while (first < result.size() && result[first] == blank_)
            ++first;
        result.remove(0, first);
    }
    return result;
}

void MaskedEdit::setText(const QString& text) {
    // With saved literals the text matches the mask position by position; without, it holds only digits.
    QString shown;
    qsizetype next = 0;
    for (int i = 0; i < int(positions_.size()); ++i) {
        if (isLiteral(i)) {
            shown += positions_[i].literal;
            // The source text has a character for this literal too; it is skipped, whatever it is.
            if (saveLiterals_)
                ++next;
            continue;
        }
        const QChar c = next < text.size() ? text[next] : blank_;
        // Advances even when the character is refused, so one bad character leaves one blank and
        // the rest stay aligned.
        ++next;
        shown += accepts(i, c) ? c : blank_;
    }
    // This also clears the modified flag, so a text set by code can be left incomplete without a
    // refusal.
    QLineEdit::setText(shown);
    textOnEntry_ = shown;
}

bool MaskedEdit::isComplete() const {
    const QString shown = editText();
    for (int i = 0; i < int(positions_.size()); ++i)
        if (positions_[i].kind == Kind::Required && !shown[i].isDigit())
            return false;
    return true;
}

QString MaskedEdit::invalidInputMessage() {
    return QStringLiteral("Valor de entrada inválido.  Presione <ESC> para cancelar los cambios");
}

bool MaskedEdit::accepts(int index, QChar c) const {
    switch (positions_[index].kind) {
    case Kind::Required:
        return c.isDigit() || c == blank_; // a blank here is what makes an entry incomplete
    case Kind::Optional:
        return c.isDigit() || c == blank_ || c == u' ';
    case Kind::Literal:
        break;
    }
    return false;
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    // Without changes to undo, Esc goes on to QLineEdit.
    if (event->key() == Qt::Key_Escape && isModified()) {
        QLineEdit::setText(textOnEntry_);
        setModified(false);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::Cut)) {
        // Copies first, because blanking replaces the text and loses the selection.
        copy();
        blankSelection();
    } else if (event->key() == Qt::Key_Backspace) {
        hasSelectedText() ? blankSelection() : blankBefore();
    } else if (event->key() == Qt::Key_Delete) {
        hasSelectedText() ? blankSelection() : blankAt();
    } else if (event->text().size() == 1 && event->text()[0].isPrint()) {
        typeCharacter(event->text()[0]);
    } else {
        QLineEdit::keyPressEvent(event); // cursor movement, selection, copy, Tab, Enter
        return;
    }
    event->accept();
}

// Overwrites the first place at or after the cursor that is not a literal, then moves past any
// literals that follow. Other characters than digits can only jump past a literal, which is why
// that is tried first.
void MaskedEdit::typeCharacter(QChar c) {
    if (hasSelectedText())
        blankSelection();
    if (jumpPastLiteral(c))
        return;
    int pos = cursorPosition();
    while (pos < int(positions_.size()) && isLiteral(pos))
        ++pos;
    if (pos >= int(positions_.size()) || !c.isDigit())
        return;
    QString shown = editText();
    shown[pos] = c;
    ++pos;
    while (pos < int(positions_.size()) && isLiteral(pos))
        ++pos;
    applyEdit(shown, pos);
}

// Typing the literal that ends the current field moves past it; under '!' the digits typed in the field
// move to its end, so "5/3/2001" becomes " 5/ 3/2001".
bool MaskedEdit::jumpPastLiteral(QChar c) {
    const int cursor = cursorPosition();
    // The cursor already passed this literal when the field filled up: the typed one is not needed.
    if (cursor > 0 && isLiteral(cursor - 1) && positions_[cursor - 1].literal == c)
        return true;
    int literal = cursor;
    while (literal < int(positions_.size()) && !isLiteral(literal))
        ++literal;
    if (literal >= int(positions_.size()) || positions_[literal].literal != c)
        return false;
    int fieldStart = cursor;
    while (fieldStart > 0 && !isLiteral(fieldStart - 1))
        --fieldStart;
    QString shown = editText();
    // With "5" typed in a two-place field and the cursor at 1, '/' finds the literal at 2; one
    // blank plus "5" fills the field as " 5" and the cursor goes to 3. Only digits before the
    // cursor are kept.
    if (leadingBlanks_) {
        QString typed = shown.mid(fieldStart, cursor - fieldStart);
        typed.remove(blank_);
        const QString field = QString(literal - fieldStart - typed.size(), blank_) + typed;
        shown.replace(fieldStart, field.size(), field);
    }
    applyEdit(shown, literal + 1);
    return true;
}

void MaskedEdit::blankSelection() {
    const int start = selectionStart();
    const int end = start + int(selectedText().size());
    QString shown = editText();
    for (int i = start; i < end; ++i)
        if (!isLiteral(i))
            shown[i] = blank_;
    applyEdit(shown, start);
}

// Steps back over literals: with the cursor at 3 after "12/", the '2' is blanked and the cursor
// lands on 1.
void MaskedEdit::blankBefore() {
    int pos = cursorPosition() - 1;
    while (pos >= 0 && isLiteral(pos))
        --pos;
    if (pos < 0)
        return;
    QString shown = editText();
    shown[pos] = blank_;
    applyEdit(shown, pos);
}

void MaskedEdit::blankAt() {
    int pos = cursorPosition();
    while (pos < int(positions_.size()) && isLiteral(pos))
        ++pos;
    if (pos >= int(positions_.size()))
        return;
    QString shown = editText();
    shown[pos] = blank_;
    // The cursor stays put, so pressing Delete again blanks the same place.
    applyEdit(shown, cursorPosition());
}

void MaskedEdit::paste() {
    const QString pasted = QApplication::clipboard()->text();
    // Each character acts as if typed, so separators in the pasted text jump fields too.
    for (QChar c : pasted)
        typeCharacter(c);
}

void MaskedEdit::applyEdit(const QString& shown, int cursor) {
    if (shown != editText()) {
        // QLineEdit::setText clears the modified flag and does not emit textEdited, so both are
        // handled here, after it. An edit that changes nothing only moves the cursor.
        QLineEdit::setText(shown);
        setModified(true);
        emit textEdited(shown);
    }
    setCursorPosition(cursor);
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
    // Coming back after a refused exit, or from another window, is not a new entry: Esc keeps its text.
    const bool returning =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!refusing_ && !refusalPending_ && !returning)
        textOnEntry_ = editText();
    watchButtons();
    QLineEdit::focusInEvent(event);
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another application or opening a menu is not leaving the entry.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // An untouched entry may be left even when incomplete.
    if (refusing_ || refusalPending_ || !isModified() || isComplete())
        return;
    refusalPending_ = true;
    // The focus is still moving: take it back once the move is over, or sooner if a button is pressed.
    QTimer::singleShot(0, this, &MaskedEdit::refuseIncompleteEntry);
}

void MaskedEdit::refuseIncompleteEntry() {
    // Both the timer and the button filter can call this; whichever comes second finds the flag
    // cleared and does nothing.
    if (!refusalPending_)
        return;
    refusalPending_ = false;
    if (!isVisible())
        return;
    // Covers the focus changes caused by setFocus and the message box: meanwhile focusInEvent
    // keeps textOnEntry_ and focusOutEvent schedules no second refusal.
    refusing_ = true;
    setFocus(Qt::OtherFocusReason);
    showMessage(MessageKind::Error, invalidInputMessage());
    refusing_ = false;
}

// The buttons of the window learn of a pending refusal before they act: a click whose press and release
// arrive together would otherwise run the button's handler before the deferred refusal.
void MaskedEdit::watchButtons() {
    // Repeated at each focus entry to reach buttons added since; Qt keeps a filter object only
    // once per watched object.
    for (QAbstractButton* button : window()->findChildren<QAbstractButton*>())
        button->installEventFilter(this);
}

bool MaskedEdit::mustRefuseExit() const {
    // The second case is a button that is pressed without taking the focus from this edit.
    return refusalPending_ || (hasFocus() && isModified() && !isComplete());
}

bool MaskedEdit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseButtonRelease;
    const bool key = (type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // findChildren also reaches buttons in child dialogs, whose window() differs; those are left
    // alone.
    if ((!mouse && !key) || !button || button->window() != window())
        return QLineEdit::eventFilter(watched, event);
    const bool release = type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease;
    // The press was swallowed, so its release must be too.
    if (release && watched == swallowedButton_) {
        swallowedButton_ = nullptr;
        button->setDown(false);
        return true;
    }
    if (release || !mustRefuseExit())
        return QLineEdit::eventFilter(watched, event);
    // Set before the refusal, so a release arriving while the message is shown is already
    // recognised.
    swallowedButton_ = button;
    button->setDown(false);
    // Needed when the focus never left: refuseIncompleteEntry returns at once unless a refusal is
    // pending.
    refusalPending_ = true;
    refuseIncompleteEntry();
    return true;
}
