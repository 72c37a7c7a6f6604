/*
 * Lays out and runs the dialog that turns a date, a description and an amount into one movement of
 * the type given in the design. The constructor does not call FormCreate, so the creator of the
 * window has to, or the date does not start at today. Each showing reloads the movement table
 * through showEvent and FormShow, and Button1Click then hands that table and the typed values to
 * recordOtherMovement.
 */
#include "entries/ui/OtherMovementWindow.h"

#include "data/RecordLayouts.h"
#include "entries/core/MovementFile.h"
#include "entries/core/OtherMovementStep.h"
#include "entries/ui/EntryControls.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MaskedEdit.h"
#include "widgets/ShownText.h"
#include "widgets/Windows1252Validator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace EntryControls;

OtherMovementWindow::OtherMovementWindow(const Design& design, CopyKeeper& keeper, QWidget* parent)
    : QDialog(parent), keeper_(keeper), typeCode_(design.typeCode) {
    setUpWindow(*this, QString::fromUtf8(design.caption), design.clientSize, TitleButtons::SystemMenu);

    Label1 = label(this, QStringLiteral("Fecha:"), {24, 22, 90, 16}, "Label1");
    Fecha = dateEdit(this, {120, 18, 105, 24});
    Label2 = label(this, QStringLiteral("Descripción:"), {24, 62, 90, 16}, "Label2");
    Descripcion = new QLineEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setMaxLength(40);
    Windows1252Validator::install(*Descripcion);
    Descripcion->setGeometry(120, 58, 345, 24);
    Label3 = label(this, QStringLiteral("Precio:"), {24, 102, 90, 16}, "Label3");
    Precio = amountEdit(this, "Precio", QStringLiteral("Precio"), 10, {120, 98, 129, 24},
                        TablaMovimientos.Settings());

    // Placed from the bottom right corner because the designs differ in client size: a height of
    // 181 puts the buttons at 139, one of 185 at 143.
    const int buttonsTop = design.clientSize.height() - 42;
    Button1 = acceptButton(this, "Button1", {design.clientSize.width() - 200, buttonsTop, 85, 27});
    BotonCancelar = cancelButton(this, {design.clientSize.width() - 105, buttonsTop, 85, 27});
    connect(Button1, &QPushButton::clicked, this, &OtherMovementWindow::Button1Click);

    setTabOrder(Fecha, Descripcion);
    setTabOrder(Descripcion, Precio);
    setTabOrder(Precio, Button1);
    setTabOrder(Button1, BotonCancelar);
}

void OtherMovementWindow::FormCreate() {
    Fecha->setText(todayText());
}

void OtherMovementWindow::FormShow() {
    reloadMovements(TablaMovimientos, DataFiles::Movements);
}

void OtherMovementWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Reloading then would read the file again in the middle of an entry.
    if (!event->spontaneous())
        runShowingFailure([this] { FormShow(); });
}

void OtherMovementWindow::Button1Click() {
    runShowingFailure([this] {
        recordOtherMovement(TablaMovimientos, dateText(*Fecha), fileTextOf(Descripcion->text()),
                            Precio->value(), typeCode_, DataFiles::Movements, keeper_);
        // Reached only when recordOtherMovement returns: an exception leaves the lambda first, so
        // the dialog is not accepted.
        accept();
    });
}
