/*
 * Asks for a start and an end date and runs one kind of report over them. The constructor builds
 * the controls and opens two in-memory tables; it leaves the dates blank, and FormCreate, which it
 * does not call, sets both to today. Accepting passes the date texts, the tables and the report
 * holder to runFromDialog.
 */
#include "reports/ui/DateRangeReportDialog.h"

#include <QPushButton>
#include <QShowEvent>

#include "data/RecordLayouts.h"
#include "reports/ui/ReportDialogControls.h"
#include "widgets/MaskedEdit.h"

using namespace ReportDialogControls;

DateRangeReportDialog::DateRangeReportDialog(const Design& design,
                                             std::function<ReportHolder&()> reportHolder, QWidget* parent)
    : QDialog(parent), TablaMovimientos("TablaMovimientos", RegionalSettings::fromSystemLocale()),
      TablaMovTemp("TablaMovTemp", RegionalSettings::fromSystemLocale()), kind_(design.kind),
      reportHolder_(std::move(reportHolder)) {
    setUpDialog(*this, design.objectName, QString::fromUtf8(design.caption), design.clientSize,
                TitleButtons::SystemMenu);
    // Measured up from the bottom edge, so the button row follows the design's height: 180 high
    // puts it at 130 to 157.
    const int buttonsTop = design.clientSize.height() - 50;
    BotonAceptar = button(this, "BotonAceptar", QStringLiteral("Aceptar"), {8, buttonsTop, 80, 27}, true);
    Button2 = cancelButton(this, "Button2", {96, buttonsTop, 80, 27});
    Label1 = boldLabel(this, "Label1", QStringLiteral("Desde:"), {16, 38, 50, 16});
    // The starting text fills the mask's ten positions (2+1+2+1+4), with blanks for the digits.
    FechaDesde = maskedEdit(this, "FechaDesde", QStringLiteral("!99/99/0000;1; "), 10,
                            QStringLiteral("  /  /    "), {72, 34, 97, 24});
    Label2 = boldLabel(this, "Label2", QStringLiteral("Hasta:"), {16, 86, 50, 16});
    FechaHasta = maskedEdit(this, "FechaHasta", QStringLiteral("!99/99/0000;1; "), 10,
                            QStringLiteral("  /  /    "), {72, 82, 97, 24});
    connect(BotonAceptar, &QPushButton::clicked, this, &DateRangeReportDialog::BotonAceptarClick);
    setTabOrder(BotonAceptar, Button2);
    setTabOrder(Button2, FechaDesde);
    setTabOrder(FechaDesde, FechaHasta);

    // Both tables share the movement fields, added before Open.
    for (TMemTable* table : {&TablaMovimientos, &TablaMovTemp}) {
        table->addFields(RecordLayouts::movement());
        table->Open();
    }
}

// Runs at each show, so a reopened dialog gets its focus back too.
void DateRangeReportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    BotonAceptar->setFocus(); // the dialog opens with the focus on "Aceptar"
}

void DateRangeReportDialog::FormCreate() {
    FechaDesde->setText(todayDateText());
    FechaHasta->setText(todayDateText());
}

void DateRangeReportDialog::BotonAceptarClick() {
    // The holder is asked for here, at each click, not when the dialog is built.
    runFromDialog(*this, kind_, {FechaDesde->text().toStdString(), FechaHasta->text().toStdString()},
                  {TablaMovimientos, TablaMovTemp, nullptr}, reportHolder_());
}
