/*
 * Runs the grid in which existing movements are changed or deleted. The table, the data source,
 * the navigator and the grid form one chain, so the navigator and the grid act on the same current
 * record. The constructor opens the table without naming a file; reloadFromFile has to fill it
 * before the window is shown, since no show event does so here. BotonAceptarClick closes the open
 * cell and then passes the whole table to writeBackEdits.
 */
#include "entries/ui/UModificar.h"

#include "data/RecordLayouts.h"
#include "entries/core/EditingSteps.h"
#include "entries/ui/EntryControls.h"
#include "entries/ui/GridControls.h"
#include "widgets/FailureBoundary.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDataSource.h"

#include <QPushButton>

using namespace EntryControls;

TModificar::TModificar(CopyKeeper& keeper, QWidget* parent) : QDialog(parent), keeper_(keeper) {
    setObjectName(QStringLiteral("Modificar"));
    setUpWindow(*this, QStringLiteral("Modificar Apuntes."), {671, 364}, TitleButtons::None);
    // The table takes its fields from the movement layout before it is opened, and the data source
    // is attached to a table that is already open.
    TablaMovimientos.addFields(RecordLayouts::movement());
    TablaMovimientos.Open();
    DataMovimientos = new TDataSource(TablaMovimientos, this);
    DataMovimientos->setObjectName(QStringLiteral("DataMovimientos"));

    DBNavigator1 = GridControls::navigator(
        this, DataMovimientos, {nbFirst, nbPrior, nbNext, nbLast, nbDelete, nbEdit, nbRefresh},
        {QStringLiteral("Primer Registro"), QStringLiteral("Registro Anterior"),
         QStringLiteral("Registro Siguiente"), QStringLiteral("Último Registro"),
         QStringLiteral("Borrar Regisro"), QStringLiteral("Editar Registro"),
         QStringLiteral("Actualizar Datos")},
        {0, 0, 671, 33});
    // The navigator deletes without asking. The deletion is made in the table in memory and goes
    // to the file with "Aceptar", so "Cancelar" still leaves the file as it was.
    DBNavigator1->setConfirmDelete(false);

    Lista = GridControls::grid(this, "Lista", DataMovimientos, {0, 33, 671, 281});
    Lista->setOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColLines | dgRowLines |
                      dgTabs | dgCancelOnExit);
    // A row added from the keyboard would have no type, which nothing here could give it.
    Lista->setAllowAppend(false);
    Lista->setAllowInsert(false);
    // Every column fits beside the row indicator and the vertical scroll bar: nothing to scroll sideways.
    Lista->setColumns({
        TColumn(MovementFieldName::Tipo, QStringLiteral("Tipo"), 30, Qt::AlignCenter, Qt::AlignLeft, true),
        TColumn(MovementFieldName::Fecha, QStringLiteral("Fecha"), 70, {}, Qt::AlignLeft, false),
        TColumn(MovementFieldName::Desc, QStringLiteral("Descripción"), 210, {}, Qt::AlignLeft, false),
        TColumn(MovementFieldName::Peso, QStringLiteral("Peso"), 65, {}, Qt::AlignRight, false),
        TColumn(MovementFieldName::Vendido, QStringLiteral("Vendido"), 65, {}, Qt::AlignRight, false),
        TColumn(MovementFieldName::PrecioUni, QStringLiteral("Precio Unidad/Kg."), 100, {}, Qt::AlignRight,
                false),
        TColumn(MovementFieldName::PrecioTot, QStringLiteral("Precio Total"), 78, {}, Qt::AlignLeft, false),
    });

    BotonAceptar = acceptButton(this, "BotonAceptar", {486, 326, 85, 27});
    BotonCancelar = cancelButton(this, {578, 326, 85, 27});
    connect(BotonAceptar, &QPushButton::clicked, this, &TModificar::BotonAceptarClick);

    setTabOrder(Lista, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);
}

// Passes on both outcomes of reloadForEditing, so the caller has to handle an exception as well as
// a returned message; an empty optional means there is nothing to report.
std::optional<std::string> TModificar::reloadFromFile() {
    return reloadForEditing(TablaMovimientos, DataFiles::Movements);
}

void TModificar::BotonAceptarClick() {
    runShowingFailure([this] {
        // What is typed in the open cell counts even when the user never left the row.
        if (!DataMovimientos->UpdateData())
            return;
        // Must follow UpdateData, or the text in the open cell would be missing from what is
        // saved. If it throws, accept() is skipped and the window is not closed by this click.
        writeBackEdits(TablaMovimientos, DataFiles::Movements, keeper_);
        accept();
    });
}
