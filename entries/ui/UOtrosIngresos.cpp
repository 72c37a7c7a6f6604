#include "entries/ui/UOtrosIngresos.h"

#include "data/RecordLayouts.h"

TOIngresos::TOIngresos(QWidget* parent)
    : OtherMovementWindow({"Otros Ingresos", {495, 185}, MovementType::OtherIncome}, parent) {
    setObjectName(QStringLiteral("OIngresos"));
}
