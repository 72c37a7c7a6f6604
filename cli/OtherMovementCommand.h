#pragma once

#include "data/FileText.h"

struct CommandContext;

// What the expense and other-income windows do on "Aceptar", with the window's inputs as arguments:
// FECHA DESCRIPCION IMPORTE.
int recordOtherMovementCommand(CommandContext& context, const FileText& typeCode);
