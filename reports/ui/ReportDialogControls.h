#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "widgets/TitleButtons.h"

class QLabel;
class QPushButton;
class MaskedEdit;
class ReportHolder;
struct ReportDialogTables;
struct ReportParameters;
enum class ReportKind;

// The pieces the four report dialogs share.
namespace ReportDialogControls {

// Caption, 8-point "MS Sans Serif", single fixed border with this client area.
void setUpDialog(QDialog& dialog, const char* objectName, const QString& caption, QSize clientSize,
                 TitleButtons buttons);
// A bold label in the dialog's font.
QLabel* boldLabel(QWidget* parent, const char* objectName, const QString& caption, const QRect& place);
// A masked edit in 10-point "Courier New" with its design text.
MaskedEdit* maskedEdit(QWidget* parent, const char* objectName, const QString& mask, int maxLength,
                       const QString& designText, const QRect& place);
// A push button that is neither the dialog's default nor its cancel button.
QPushButton* button(QWidget* parent, const char* objectName, const QString& caption, const QRect& place,
                    bool bold = false);
// "Cancelar": closes the dialog and nothing else.
QPushButton* cancelButton(QDialog* dialog, const char* objectName, const QRect& place);

// The run of "Aceptar": the pipeline in the working folder, the preview over the dialog, then the dialog
// closes. A failure is shown and the dialog stays open with its values.
void runFromDialog(QDialog& dialog, ReportKind kind, const ReportParameters& parameters,
                   const ReportDialogTables& tables, ReportHolder& holder);

// What the dialogs put into their edits at creation.
QString todayDateText();
QString todayYearText();

} // namespace ReportDialogControls
