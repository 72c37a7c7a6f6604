/*
 * Asks for a year and runs the movements report for it. The constructor builds the controls and
 * opens two tables of one layout; FormCreate then fills in the current year. Accepting passes the
 * year text, both tables and the holder to runFromDialog.
 */
#include "reports/ui/UInformeMovi.h"

#include <QPushButton>

#include "data/RecordLayouts.h"
#include "reports/core/ReportPipeline.h"
#include "reports/ui/ReportDialogControls.h"
#include "reports/ui/UInformeMovimientos.h"
#include "widgets/MaskedEdit.h"

using namespace ReportDialogControls;

TInformeMovi::TInformeMovi(QWidget* parent, std::function<TInformeMovimientos*()> programHolder)
    : QDialog(parent), TablaMovimientos("TablaMovimientos", RegionalSettings::fromSystemLocale()),
      TablaMovTemp("TablaMovTemp", RegionalSettings::fromSystemLocale()),
      reportHolder_(programHolderOrOwn(std::move(programHolder))) {
    setUpDialog(*this, "InformeMovi", QStringLiteral("Informe Movimientos"), {242, 141},
                TitleButtons::SystemMenu);
    Label1 = boldLabel(this, "Label1", QStringLiteral("Año:"), {56, 36, 36, 16});
    // Starts as four blanks, one for each digit of the mask, until FormCreate sets the year.
    MovimientosAnio = maskedEdit(this, "MovimientosAnio", QStringLiteral("!0000;1; "), 4,
                                 QStringLiteral("    "), {100, 32, 57, 24});
    BotonAceptar = button(this, "BotonAceptar", QStringLiteral("Aceptar"), {28, 88, 85, 27});
    BotonCancelar = cancelButton(this, "BotonCancelar", {129, 88, 85, 27});
    connect(BotonAceptar, &QPushButton::clicked, this, &TInformeMovi::BotonAceptarClick);
    setTabOrder(MovimientosAnio, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);

    for (TMemTable* table : {&TablaMovimientos, &TablaMovTemp}) {
        table->addFields(RecordLayouts::movement());
        table->Open();
    }
}

TInformeMovi::~TInformeMovi() = default;

void TInformeMovi::FormCreate() {
    MovimientosAnio->setText(todayYearText());
}

void TInformeMovi::BotonAceptarClick() {
    // The second value stays empty because one year is the whole choice, and nullptr means no
    // product table. The holder is looked up at each click, not when the dialog is built.
    runFromDialog(*this, ReportKind::Movements, {MovimientosAnio->text().toStdString(), {}},
                  {TablaMovimientos, TablaMovTemp, nullptr}, reportHolder_());
}
