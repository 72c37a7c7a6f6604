/*
 * Runs the sale dialog, in which a movement is selected in a read-only list and the date, quantity
 * and unit price are typed below it. The table's current record is the link between the two
 * halves: the list and the navigator move it, and recordSale receives the table with it.
 * FormCreate sets the date, which the constructor leaves alone, and each showing reloads the
 * movements through FormShow. A sale beyond the stock brings a message and keeps the window open;
 * a recorded one closes it.
 */
#include "entries/ui/UnidadVentaProducto.h"

#include "data/RecordLayouts.h"
#include "entries/core/MovementFile.h"
#include "entries/core/SaleStep.h"
#include "entries/ui/EntryControls.h"
#include "entries/ui/GridControls.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MaskedEdit.h"
#include "widgets/MessageBox.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDataSource.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace EntryControls;

TVentaProducto::TVentaProducto(CopyKeeper& keeper, QWidget* parent) : QDialog(parent), keeper_(keeper) {
    setObjectName(QStringLiteral("VentaProducto"));
    setUpWindow(*this, QStringLiteral("Venta Producto"), {593, 314}, TitleButtons::SystemMenu);
    TablaMovimientos.addFields(RecordLayouts::movement());
    // Opened without naming a file, so that the data source, navigator and list have a table to
    // bind to; FormShow brings in the records.
    TablaMovimientos.Open();
    DataMovimientos = new TDataSource(TablaMovimientos, this);
    DataMovimientos->setObjectName(QStringLiteral("DataMovimientos"));

    DBNavigator1 =
        GridControls::navigator(this, DataMovimientos, {nbFirst, nbPrior, nbNext, nbLast, nbRefresh},
                                {QStringLiteral("Primer Registro"), QStringLiteral("Registro Anterior"),
                                 QStringLiteral("Registro Siguiente"), QStringLiteral("Ultimo Registro"),
                                 QStringLiteral("Actualizar Datos")},
                                {8, 6, 125, 25});

    Lista = GridControls::grid(this, "Lista", DataMovimientos, {8, 36, 577, 193});
    // The list only selects the movement sold from: no editing, and no deletion either, which would
    // reach the file unnoticed with the next sale.
    Lista->setReadOnly(true);
    // Tab goes on to the date, quantity and price rather than walking the list's cells.
    Lista->setOptions(defaultGridOptions & ~dgTabs);
    Lista->setColumns({
        TColumn(MovementFieldName::Fecha, QStringLiteral("Fecha"), 0, {}, Qt::AlignLeft, true),
        TColumn(MovementFieldName::Desc, QStringLiteral("Descripción"), 230, {}, Qt::AlignLeft, true),
        TColumn(MovementFieldName::Peso, QStringLiteral("Unidades"), 60, {}, Qt::AlignLeft, true),
        TColumn(MovementFieldName::Vendido, QStringLiteral("Vendido"), 60, {}, Qt::AlignLeft, true),
        TColumn(MovementFieldName::PrecioUni, QStringLiteral("Precio Uni."), 60, {}, Qt::AlignLeft, true),
        TColumn(MovementFieldName::PrecioTot, QStringLiteral("Precio Tot."), 60, {}, Qt::AlignLeft, true),
    });

    Label1 = label(this, QStringLiteral("Fecha:"), {8, 245, 42, 16}, "Label1");
    Fecha = dateEdit(this, {50, 241, 105, 24});
    Label2 = label(this, QStringLiteral("(Unidades/Kg.):"), {166, 245, 98, 16}, "Label2");
    // Both numeric edits take their separators from the table's settings, so numbers are typed
    // here with the same ones the table uses.
    Unidades = amountEdit(this, "Unidades", QStringLiteral("Unidades/Kg."), 9, {264, 241, 110, 24},
                          TablaMovimientos.Settings());
    Label3 = label(this, QStringLiteral("Precio Unidad:"), {385, 245, 90, 16}, "Label3");
    Precio = amountEdit(this, "Precio", QStringLiteral("Precio Unidad"), 9, {475, 241, 110, 24},
                        TablaMovimientos.Settings());

    BotonAceptar = acceptButton(this, "BotonAceptar", {408, 279, 85, 27});
    BotonCancelar = cancelButton(this, {500, 279, 85, 27});
    connect(BotonAceptar, &QPushButton::clicked, this, &TVentaProducto::BotonAceptarClick);

    // The chain follows the order of an entry: pick the movement, then date, quantity, price and
    // "Aceptar". The navigator is not given a place in it.
    setTabOrder(Lista, Fecha);
    setTabOrder(Fecha, Unidades);
    setTabOrder(Unidades, Precio);
    setTabOrder(Precio, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);
}

void TVentaProducto::FormCreate() {
    Fecha->setText(todayText());
}

// If the reload throws, the selection step is skipped and the exception goes on to the caller,
// which in showEvent is runShowingFailure.
void TVentaProducto::FormShow() {
    reloadMovements(TablaMovimientos, DataFiles::Movements);
    // An empty table has no first record to go to. Otherwise each showing starts from the first
    // movement, not from the one selected last time.
    if (!TablaMovimientos.IsEmpty())
        TablaMovimientos.First();
}

void TVentaProducto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a showing asked for by the program reloads. A spontaneous event, such as restoring the
    // minimised window, would otherwise move the selection back to the first movement while the
    // user is typing.
    if (!event->spontaneous())
        runShowingFailure([this] { FormShow(); });
}

// Ends in one of three ways: the sale is recorded and the window closes, the stock is exceeded and
// a message appears, or an exception leaves the lambda for runShowingFailure. The window is
// accepted in the first case alone.
void TVentaProducto::BotonAceptarClick() {
    runShowingFailure([this] {
        // No movement is passed by name or number: the sale is made from the table's current
        // record, so nothing may move it between the user's choice and this call.
        const SaleResult result = recordSale(TablaMovimientos, Unidades->value(), Precio->value(),
                                             dateText(*Fecha), DataFiles::Movements, keeper_);
        // Too large a quantity is an ordinary result and not an exception. Returning here keeps
        // the date, quantity, price and selection, so the user can correct the quantity and try
        // again.
        if (result == SaleResult::ExceedsStock) {
            showMessage(MessageKind::Information, QString::fromUtf8(msgSaleExceedsStock));
            return;
        }
        accept();
    });
}
