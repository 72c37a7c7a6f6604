#pragma once

class QWidget;

// Puts a window in the middle of the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget& window);

// The windows are designed with "MS Sans Serif", "Arial" and "Courier New"; this maps them to the
// metric-compatible fonts the machine has, so texts keep the size the layouts were made for.
void installFontSubstitutes();
