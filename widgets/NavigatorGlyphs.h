#pragma once

#include <QIcon>

#include "widgets/TDBNavigator.h"

// The navigator's button pictures, drawn here so that no image files are needed.
QIcon navigatorGlyph(TNavigateBtn button);
