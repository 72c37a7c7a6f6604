/*
 * Runs the intake dialog, which has two states: compact, to record an intake of the product
 * picked, and wide, to edit the catalogue as well. Both grids sit on DataProductos, so they share
 * one table and one current record. FormCreate loads the catalogue once, each showing reloads the
 * movements, and each real activation sets the quantity to zero. "Nuevo Producto" widens the
 * window and "Aplicar" saves the catalogue and narrows it again, while "Aceptar" records the
 * intake and closes.
 */
#include "entries/ui/UnidadIngresoProductos.h"

#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "entries/core/IntakeSteps.h"
#include "entries/core/MovementFile.h"
#include "entries/ui/EntryControls.h"
#include "entries/ui/GridControls.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MaskedEdit.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDBNavigator.h"
#include "widgets/TDataSource.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

using namespace EntryControls;

namespace {

// The frame belongs to the parent widget, which deletes it.
QFrame* bevel(QWidget* parent, const char* objectName, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(place);
    return frame;
}

// The weight is set through the font and the colour through a style sheet, so the colour has to be
// a name that Qt style sheets accept.
QLabel* legendText(QWidget* parent, const QString& text, const QRect& place, bool bold, const char* colour) {
    auto* shown = new QLabel(text, parent);
    QFont font = shown->font();
    font.setBold(bold);
    shown->setFont(font);
    shown->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
    shown->setGeometry(place);
    return shown;
}

} // namespace

TIngresoProductos::TIngresoProductos(CopyKeeper& keeper, QWidget* parent) : QDialog(parent), keeper_(keeper) {
    setObjectName(QStringLiteral("IngresoProductos"));
    setUpWindow(*this, QStringLiteral("Ingreso Productos"), clientSizeForOuter(compactSize),
                TitleButtons::SystemMenu);
    // Both tables are opened without naming a file, so the grids have something to bind to; the
    // records come later, in FormCreate and FormShow.
    TablaMovimientos.addFields(RecordLayouts::movement());
    TablaMovimientos.Open();
    TablaProductos.addFields(RecordLayouts::product());
    TablaProductos.setSortFields(ProductFieldName::Nombre);
    TablaProductos.Open();
    DataProductos = new TDataSource(TablaProductos, this);
    DataProductos->setObjectName(QStringLiteral("DataProductos"));

    Producto = GridControls::grid(this, "Producto", DataProductos, {8, 8, 310, 193});
    // Without dgEditing this grid only picks a product; names and units are edited in DBGrid1.
    Producto->setOptions(dgIndicator | dgColumnResize | dgTabs | dgConfirmDelete);
    Producto->setAllowAppend(false);
    Producto->setAllowInsert(false);
    Producto->setColumns({TColumn(ProductFieldName::Nombre, {}, 280, {}, Qt::AlignLeft, true)});
    connect(Producto, &TDBGrid::CellClick, this, &TIngresoProductos::ProductoCellClick);

    Label1 = label(this, QStringLiteral("Fecha:"), {8, 216, 100, 16}, "Label1");
    Fecha = dateEdit(this, {112, 212, 105, 24});
    TipoUnidad = label(this, QStringLiteral("(Unidades/Kg.):"), {8, 250, 100, 16}, "TipoUnidad");
    Unidades = amountEdit(this, "Unidades", QStringLiteral("Unidades/Kg."), 9, {112, 246, 110, 24},
                          TablaMovimientos.Settings());

    BotonNuevoProducto = new QPushButton(QStringLiteral("Nuevo Producto"), this);
    BotonNuevoProducto->setObjectName(QStringLiteral("BotonNuevoProducto"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in an edit could
    // then press this one and widen the window.
    BotonNuevoProducto->setAutoDefault(false);
    BotonNuevoProducto->setGeometry(8, 288, 100, 27);
    connect(BotonNuevoProducto, &QPushButton::clicked, this, &TIngresoProductos::BotonNuevoProductoClick);
    BotonAceptar = acceptButton(this, "BotonAceptar", {141, 288, 85, 27});
    connect(BotonAceptar, &QPushButton::clicked, this, &TIngresoProductos::BotonAceptarClick);
    BotonCancelar = cancelButton(this, {233, 288, 85, 27});

    // Has to come before the tab order and setCompact below, which use the navigator, the grid,
    // the button and the panel created in it.
    buildCatalogueEditor();

    setTabOrder(Producto, Fecha);
    setTabOrder(Fecha, Unidades);
    setTabOrder(Unidades, BotonNuevoProducto);
    setTabOrder(BotonNuevoProducto, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);
    // From here the chain runs into the panel. While the panel is disabled Qt passes over its
    // controls, so Tab stays among the compact ones.
    setTabOrder(BotonCancelar, DBNavigator1);
    setTabOrder(DBNavigator1, DBGrid1);
    setTabOrder(DBGrid1, BotonAplicarProducto);
    setCompact();
}

// Creates the panel and its controls once; later changes of state only resize the window and
// enable or disable the panel.
void TIngresoProductos::buildCatalogueEditor() {
    // Lies right of the compact area, so the compact size leaves it outside the window.
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    Panel->setGeometry(328, 8, 329, 425);

    DBNavigator1 = GridControls::navigator(
        Panel, DataProductos,
        {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel},
        {QStringLiteral("Primer Registro"), QStringLiteral("Registro Anterior"),
         QStringLiteral("Registro Siguiente"), QStringLiteral("Ultimo Registro"),
         QStringLiteral("Inserta Registro"), QStringLiteral("Borra Registro"),
         QStringLiteral("Edita Registro"), QStringLiteral("Graba Registro"),
         QStringLiteral("Cancela Edición")},
        {8, 8, 225, 25});
    DBNavigator1->setConfirmDelete(false);
    connect(DBNavigator1, &TDBNavigator::Click, this, [this](TNavigateBtn button) {
        // The other buttons leave the focus where it is; an insertion is followed by typing a
        // name.
        if (button == nbInsert)
            focusNewProductName();
    });

    DBGrid1 = GridControls::grid(Panel, "DBGrid1", DataProductos, {8, 40, 313, 250});
    DBGrid1->setOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColumnResize |
                        dgColLines | dgRowLines | dgTabs | dgCancelOnExit);
    DBGrid1->setColumns({
        TColumn(ProductFieldName::Nombre, QStringLiteral("Nombre Producto"), 220, {}, Qt::AlignLeft, false),
        TColumn(ProductFieldName::Tipo, QStringLiteral("TIPO"), 50, {}, Qt::AlignLeft, false),
    });

    // Each bevel is created before the texts laid over it, because Qt stacks later siblings on
    // top.
    Bevel1 = bevel(Panel, "Bevel1", {8, 298, 313, 26});
    legendText(Panel, QStringLiteral("Valores del campo"), {16, 303, 110, 16}, false, "black");
    legendText(Panel, QStringLiteral("TIPO"), {122, 303, 40, 16}, true, "black");
    Bevel2 = bevel(Panel, "Bevel2", {8, 328, 313, 54});
    legendText(Panel, QStringLiteral("U"), {24, 335, 14, 16}, true, "blue");
    legendText(Panel, QStringLiteral("Producto en Unidades."), {44, 335, 200, 16}, false, "teal");
    legendText(Panel, QStringLiteral("K"), {24, 359, 14, 16}, true, "blue");
    legendText(Panel, QStringLiteral("Producto en Kilogramos."), {44, 359, 200, 16}, false, "teal");

    BotonAplicarProducto = acceptButton(Panel, "BotonAplicarProducto", {236, 390, 85, 27});
    // acceptButton gives the bold look shared with the other windows; just the caption is
    // replaced.
    BotonAplicarProducto->setText(QStringLiteral("Aplicar"));
    connect(BotonAplicarProducto, &QPushButton::clicked, this, &TIngresoProductos::BotonAplicarProductoClick);
}

// The navigator's buttons take no focus: without this, the name typed next would go to "Nuevo Producto".
void TIngresoProductos::focusNewProductName() {
    // If the table did not enter insert state there is no new row to type in, so the focus is not
    // moved.
    if (TablaProductos.State() != TDataSetState::dsInsert)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    // Column 0 is the product name, the first one given to DBGrid1. The row stays the same, so
    // typing starts in the name even if another column was current.
    if (current.isValid())
        DBGrid1->setCurrentIndex(current.siblingAtColumn(0));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Resizing alone would leave the panel's controls reachable with Tab outside the visible area, so
// the panel is disabled too.
void TIngresoProductos::setCompact() {
    setOuterSize(*this, compactSize);
    Panel->setEnabled(false);
}

void TIngresoProductos::FormCreate() {
    Fecha->setText(todayText());
    setCompact();
    // Last: a catalogue that fails to load leaves the window ready, holding what was read.
    loadCatalogue(TablaProductos, DataFiles::Products);
}

// The movements come first: if reloading them throws, the catalogue is not tried again on this
// showing.
void TIngresoProductos::FormShow() {
    reloadMovements(TablaMovimientos, DataFiles::Movements);
    // A catalogue read only in part at start-up is read again, so that a mended file can be saved.
    reloadCatalogueIfIncomplete(TablaProductos, DataFiles::Products);
}

// Writes the zero as text into the edit; changeEvent decides which activations count.
void TIngresoProductos::FormActivate() {
    Unidades->setText(QString::fromLatin1(zeroText));
}

void TIngresoProductos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event, but a spontaneous one, and that must
    // not reload the tables during an entry.
    if (!event->spontaneous())
        runShowingFailure([this] { FormShow(); });
}

// Tells a real activation from the return of a message box. When a box of this window opens, the
// flag becomes true; when it closes, the flag is read and cleared, and the quantity stays. When
// the user goes to another application, activeWindow() is null, the flag is false, and coming back
// resets the quantity.
void TIngresoProductos::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // A message box of this window takes the activation for a moment; coming back from it is not
        // a new activation and must not wipe the quantity the user is correcting.
        const QWidget* now = QApplication::activeWindow();
        backFromOwnBox_ = now && now->parentWidget() == this;
        return;
    }
    // Reading and clearing in one step makes the flag good for a single return, so the next
    // activation is judged afresh.
    if (!std::exchange(backFromOwnBox_, false))
        runShowingFailure([this] { FormActivate(); });
}

// Takes the unit from the table's current record, not from the clicked cell. A product without a
// unit passes an empty text to unitCaptionFor, which still supplies the caption.
void TIngresoProductos::ProductoCellClick() {
    runShowingFailure([this] {
        TipoUnidad->setText(
            QString::fromUtf8(unitCaptionFor(ProductFields(TablaProductos).unit().value_or(FileText()))));
    });
}

// The picking list stays disabled while the catalogue is edited, because it shares the current
// record with the editor's grid. A successful "Aplicar" enables it again.
void TIngresoProductos::BotonNuevoProductoClick() {
    Panel->setEnabled(true);
    setOuterSize(*this, wideSize);
    Producto->setEnabled(false);
}

void TIngresoProductos::BotonAplicarProductoClick() {
    runShowingFailure([this] {
        // Brings the text of the open cell into the table before saving. When that is refused, the
        // window stays wide for the user to correct it.
        if (!DataProductos->UpdateData())
            return;
        applyCatalogue(TablaProductos, DataFiles::Products, keeper_);
        // Done after the save, so a failure in applyCatalogue leaves the panel open and the list
        // disabled, with the edits still in the table.
        setCompact();
        Producto->setEnabled(true);
        Producto->update();
    });
}

void TIngresoProductos::BotonAceptarClick() {
    runShowingFailure([this] {
        // The product is the current record of the catalogue, the one selected in the list. An
        // exception here skips accept(), so the typed values stay in the window.
        recordIntake(TablaMovimientos, dateText(*Fecha), Unidades->value(),
                     currentProductName(TablaProductos), DataFiles::Movements, keeper_);
        accept();
    });
}
