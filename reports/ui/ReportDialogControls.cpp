/*
 * Builds the common parts of the report dialogs and runs a report from them. setUpDialog fixes the
 * window's font, size and keys, the factory functions place child widgets owned by the given
 * parent, and runFromDialog carries the entered parameters through the pipeline to the preview. A
 * dialog has to be set up before its labels are made, because a label copies the font its parent
 * has at that moment.
 */
#include "reports/ui/ReportDialogControls.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "reports/core/ReportPipeline.h"
#include "reports/ui/ReportHolder.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MaskedEdit.h"
#include "widgets/WindowKeys.h"

namespace ReportDialogControls {

void setUpDialog(QDialog& dialog, const char* objectName, const QString& caption, QSize clientSize,
                 TitleButtons buttons) {
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setWindowTitle(caption);
    dialog.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setTitleButtons(dialog, buttons);
    dialog.setFixedSize(clientSize);
    useWindowKeys(dialog);
}

QLabel* boldLabel(QWidget* parent, const char* objectName, const QString& caption, const QRect& place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QFont font = parent->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

MaskedEdit* maskedEdit(QWidget* parent, const char* objectName, const QString& mask, int maxLength,
                       const QString& designText, const QRect& place) {
    auto* edit = new MaskedEdit(mask, parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setFont(QFont(QStringLiteral("Courier New"), 10));
    edit->setMaxLength(maxLength);
    edit->setText(designText);
    edit->setGeometry(place);
    return edit;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption, const QRect& place,
                    bool bold) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(objectName));
    // A QPushButton inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it. A dialog that wants a default button has to set it on the returned one.
    result->setAutoDefault(false);
    result->setDefault(false);
    if (bold) {
        QFont font = result->font();
        font.setBold(true);
        result->setFont(font);
    }
    result->setGeometry(place);
    return result;
}

QPushButton* cancelButton(QDialog* dialog, const char* objectName, const QRect& place) {
    QPushButton* result = button(dialog, objectName, QStringLiteral("Cancelar"), place);
    QObject::connect(result, &QPushButton::clicked, dialog, &QDialog::reject);
    return result;
}

void runFromDialog(QDialog& dialog, ReportKind kind, const ReportParameters& parameters,
                   const ReportDialogTables& tables, ReportHolder& holder) {
    // The rows go into the holder's table and the callback previews them, returning once that
    // window is closed. accept() therefore comes after the preview, and only when nothing failed
    // on the way.
    if (runShowingFailure([&] {
            runReportPipeline(kind, parameters, tables, holder.TablaMovTemp(), {},
                              [&] { holder.Preview(&dialog); });
        }))
        dialog.accept();
}

QString todayDateText() {
    // Day and month are padded with zeros: 5 March 2024 gives "05/03/2024".
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString todayYearText() {
    return QString::number(QDate::currentDate().year());
}

} // namespace ReportDialogControls
