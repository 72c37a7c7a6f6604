#pragma once

#include "entries/ui/OtherMovementWindow.h"

// The other-income window: records a movement of type "O".
class TOIngresos : public OtherMovementWindow {
    Q_OBJECT
public:
    explicit TOIngresos(CopyKeeper& keeper, QWidget* parent = nullptr);
};
