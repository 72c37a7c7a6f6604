/*
 * Gives the shared movement window its design for other income; the base class does the rest.
 */
#include "entries/ui/UOtrosIngresos.h"

#include "data/RecordLayouts.h"

TOIngresos::TOIngresos(CopyKeeper& keeper, QWidget* parent)
    : OtherMovementWindow({"Otros Ingresos", {495, 185}, MovementType::OtherIncome}, keeper, parent) {
    setObjectName(QStringLiteral("OIngresos"));
}
