#include "entries/ui/UGastos.h"

#include "data/RecordLayouts.h"

TGastos::TGastos(QWidget* parent)
    : OtherMovementWindow({"Gastos", {489, 181}, MovementType::Expense}, parent) {
    setObjectName(QStringLiteral("Gastos"));
}
