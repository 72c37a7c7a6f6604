/*
 * Filters an edit's text in place, one character at a time, and moves the cursor back for what was
 * dropped before it.
 */
#include "widgets/Windows1252Validator.h"

#include "data/Windows1252.h"

#include <QLineEdit>

namespace {

bool storable(QStringView character) {
    const char16_t first = character.front().unicode();
    if (first < 0x80 || (first >= 0xA0 && first <= 0xFF))
        return true; // the same code points in both
    return !firstCharacterOutsideWindows1252(character.toUtf8().toStdString());
}

} // namespace

QValidator::State Windows1252Validator::validate(QString& input, int& position) const {
    QString kept;
    kept.reserve(input.size());
    int keptPosition = position;
    for (qsizetype at = 0; at < input.size();) {
        // A surrogate pair counts as one character of length 2, so its halves are kept or dropped
        // together.
        const qsizetype length =
            input[at].isHighSurrogate() && at + 1 < input.size() && input[at + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(input).mid(at, length);
        if (storable(character))
            kept += character;
        else if (at < position)
            keptPosition -= static_cast<int>(length);
        at += length;
    }
    if (kept.size() != input.size()) {
        input = kept;
        position = keptPosition;
    }
    // The text is already filtered, so accepting it keeps the rest of a paste that Invalid would
    // reject whole.
    return Acceptable;
}

void Windows1252Validator::install(QLineEdit& edit) {
    edit.setValidator(new Windows1252Validator(&edit));
}
