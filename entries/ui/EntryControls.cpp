/*
 * Builds the labels, edits and buttons of the entry windows with shared fonts and fixed places,
 * and sizes the windows themselves. Each control is created as a child of the parent it is given,
 * which then owns and deletes it, so callers must not delete the returned pointer. What the user
 * types is handed on as text and is not checked here.
 */
#include "entries/ui/EntryControls.h"

#include "widgets/CurrencyEdit.h"
#include "widgets/MaskedEdit.h"
#include "widgets/WindowKeys.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace EntryControls {

namespace {

// Frame of a single fixed border with a title bar, as the outer sizes of the windows were measured.
constexpr int frameWidth = 4;
// Taken off the outer height, together with the frame, in clientSizeForOuter.
constexpr int titleHeight = 22;

QFont editFont() {
    return QFont(QStringLiteral("Courier New"), 10);
}

QFont boldWindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    return font;
}

} // namespace

QLabel* label(QWidget* parent, const QString& caption, const QRect& place, const char* objectName) {
    auto* shown = new QLabel(caption, parent);
    // A null name is allowed and leaves the label without an object name.
    if (objectName)
        shown->setObjectName(QString::fromLatin1(objectName));
    shown->setFont(boldWindowFont());
    shown->setGeometry(place);
    return shown;
}

MaskedEdit* dateEdit(QWidget* parent, const QRect& place) {
    auto* edit = new MaskedEdit(QStringLiteral("!99/99/0000;1; "), parent);
    edit->setObjectName(QStringLiteral("Fecha"));
    edit->setMaxLength(10);
    edit->setFont(editFont());
    // The blank date keeps its slashes: ten characters in all, like a full date and the maximum
    // length set above.
    edit->setText(QStringLiteral("  /  /    "));
    edit->setGeometry(place);
    return edit;
}

TCurrencyEdit* amountEdit(QWidget* parent, const char* objectName, const QString& boxName, int maxLength,
                          const QRect& place, const RegionalSettings& regional) {
    auto* edit = new TCurrencyEdit(parent, regional);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setBoxName(boxName);
    edit->setDecimalPlaces(3);
    // The display format has three decimals to agree with setDecimalPlaces; change both together.
    edit->setDisplayFormat(QStringLiteral(",0.000;-,0.000"));
    edit->setMaxLength(maxLength);
    edit->setZeroEmpty(false);
    edit->setFont(editFont());
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setValue(0);
    edit->setGeometry(place);
    return edit;
}

QPushButton* acceptButton(QWidget* parent, const char* objectName, const QRect& place) {
    auto* button = new QPushButton(QStringLiteral("Aceptar"), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFont(boldWindowFont());
    // Enter in an edit must not press it behind the user's back: only a click or Space does.
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

QPushButton* cancelButton(QDialog* window, const QRect& place) {
    auto* button = new QPushButton(QStringLiteral("Cancelar"), window);
    button->setObjectName(QStringLiteral("BotonCancelar"));
    // Push buttons in a dialog are auto-default unless told otherwise, so without this Enter in an
    // edit could discard the entry.
    button->setAutoDefault(false);
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, window, &QDialog::reject);
    return button;
}

QString todayText() {
    // Padded with zeros to fill the same ten places as the date edit: the fifth of March 2024
    // gives 05/03/2024.
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void setUpWindow(QDialog& window, const QString& caption, QSize clientSize, TitleButtons buttons) {
    window.setWindowTitle(caption);
    // Children without a font of their own, such as the button made by cancelButton, inherit this
    // one.
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setTitleButtons(window, buttons);
    window.setFixedSize(clientSize);
    useWindowKeys(window);
}

QSize clientSizeForOuter(QSize outerSize) {
    // The frame counts on both sides and the title bar once: 408 by 330 outside leaves 400 by 300
    // inside.
    return {outerSize.width() - 2 * frameWidth, outerSize.height() - 2 * frameWidth - titleHeight};
}

void setOuterSize(QDialog& window, QSize outerSize) {
    // Replaces the size fixed by setUpWindow, so it has to be called after it to have effect.
    window.setFixedSize(clientSizeForOuter(outerSize));
}

std::string dateText(const MaskedEdit& edit) {
    // Still only text: entryDate does the parsing and refuses what is not a date.
    return edit.text().toStdString();
}

} // namespace EntryControls
