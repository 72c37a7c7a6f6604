#pragma once

#include "entries/ui/OtherMovementWindow.h"

// The expense window: records a movement of type "G".
class TGastos : public OtherMovementWindow {
    Q_OBJECT
public:
    explicit TGastos(CopyKeeper& keeper, QWidget* parent = nullptr);
};
