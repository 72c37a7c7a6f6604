#pragma once

class QDialog;

// Escape closes none of the program's windows: each closes only through its own buttons, so a stray
// key never throws away what the user typed. Escape still does what a control does with it first
// (ends a cell edit, closes a drop-down, reverts a changed masked edit); only the window's own
// response, closing as if cancelled, is taken away.
void keepOpenOnEscape(QDialog& window);
