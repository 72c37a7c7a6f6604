/*
 * Asks for a year and runs the products report for it. Three tables are opened up front:
 * movements, products and the report's own rows. FormCreate fills in the current year, and
 * accepting passes the year text, the tables and the holder to runFromDialog.
 */
#include "reports/ui/UInformeProd.h"

#include <QPushButton>

#include "data/RecordLayouts.h"
#include "reports/core/ReportPipeline.h"
#include "reports/ui/ReportDialogControls.h"
#include "reports/ui/UInformeProductos.h"
#include "widgets/MaskedEdit.h"

using namespace ReportDialogControls;

TInformeProd::TInformeProd(QWidget* parent, std::function<TInformeProductos*()> programHolder)
    : QDialog(parent), TMov("TMov", RegionalSettings::fromSystemLocale()),
      TProd("TProd", RegionalSettings::fromSystemLocale()),
      TTemp("TTemp", RegionalSettings::fromSystemLocale()),
      reportHolder_(programHolderOrOwn(std::move(programHolder))) {
    setUpDialog(*this, "InformeProd", QStringLiteral("Informe Productos"), {235, 155}, TitleButtons::None);
    Label1 = boldLabel(this, "Label1", QStringLiteral("Año:"), {52, 40, 36, 16});
    Anyo = maskedEdit(this, "Anyo", QStringLiteral("!0000;1; "), 4, QStringLiteral("    "), {96, 36, 57, 24});
    BotonAceptar = button(this, "BotonAceptar", QStringLiteral("Aceptar"), {24, 100, 85, 27});
    BotonCancelar = cancelButton(this, "BotonCancelar", {126, 100, 85, 27});
    connect(BotonAceptar, &QPushButton::clicked, this, &TInformeProd::BotonAceptarClick);
    setTabOrder(Anyo, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);

    TMov.addFields(RecordLayouts::movement());
    // Designed with the catalogue's sort, which this dialog never asks for: rows stay in file order.
    TProd.addFields(RecordLayouts::product());
    TProd.setSortFields(ProductFieldName::Nombre);
    TProd.setSortOptions(mtcoCaseInsensitive);
    // Report rows have a layout of their own here, unlike the movements dialog, where both tables
    // share one.
    TTemp.addFields(RecordLayouts::productReport());
    for (TMemTable* table : {&TMov, &TProd, &TTemp})
        table->Open();
}

TInformeProd::~TInformeProd() = default;

void TInformeProd::FormCreate() {
    Anyo->setText(todayYearText());
}

void TInformeProd::BotonAceptarClick() {
    // The order of the tables matters: movements, then report rows, then products. Products go by
    // pointer because that place can be empty, as it is for the movements report.
    runFromDialog(*this, ReportKind::Products, {Anyo->text().toStdString(), {}}, {TMov, TTemp, &TProd},
                  reportHolder_());
}
