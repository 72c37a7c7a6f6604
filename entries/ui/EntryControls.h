#pragma once

#include "data/RegionalSettings.h"
#include "widgets/TitleButtons.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QLabel;
class QPushButton;
class MaskedEdit;
class TCurrencyEdit;

// The controls the entry windows share, built with their designed settings: bold labels, the date edit,
// the numeric edits and the "Aceptar" / "Cancelar" buttons.
namespace EntryControls {

// A bold label in the window font.
QLabel* label(QWidget* parent, const QString& caption, const QRect& place, const char* objectName = nullptr);
// The date edit "!99/99/0000;1; " in 10-point "Courier New", design text "  /  /    ".
MaskedEdit* dateEdit(QWidget* parent, const QRect& place);
// A numeric edit with 3 decimals, display format ",0.000;-,0.000", zero shown, 10-point "Courier New".
// Shows and reads numbers with `regional`'s separators, the user's as the window's tables have them;
// its messages call it `boxName`, as its label does.
TCurrencyEdit* amountEdit(QWidget* parent, const char* objectName, const QString& boxName, int maxLength,
                          const QRect& place, const RegionalSettings& regional);
// "Aceptar" in bold; the caller connects it to its handler.
QPushButton* acceptButton(QWidget* parent, const char* objectName, const QRect& place);
// "Cancelar": closes the window and writes nothing.
QPushButton* cancelButton(QDialog* window, const QRect& place);

// Today's date as the date edit expects it, "dd/mm/yyyy".
QString todayText();

// Caption, window font "MS Sans Serif" 8 and a single fixed border with the given client size.
void setUpWindow(QDialog& window, const QString& caption, QSize clientSize, TitleButtons buttons);
// A fixed size given as the outer size of the window, frame and title bar included.
void setOuterSize(QDialog& window, QSize outerSize);
QSize clientSizeForOuter(QSize outerSize);

// The date edit's text as the steps read it.
std::string dateText(const MaskedEdit& edit);

} // namespace EntryControls
