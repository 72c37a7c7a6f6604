/*
 * Gives the shared movement window its expense design; the base class does the rest.
 */
#include "entries/ui/UGastos.h"

#include "data/RecordLayouts.h"

TGastos::TGastos(CopyKeeper& keeper, QWidget* parent)
    : OtherMovementWindow({"Gastos", {489, 181}, MovementType::Expense}, keeper, parent) {
    setObjectName(QStringLiteral("Gastos"));
}
