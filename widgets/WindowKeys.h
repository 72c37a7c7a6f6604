#pragma once

class QDialog;

// The keys every window of the program answers the same way:
// - Escape closes none of the program's windows: each closes only through its own buttons, so a stray
//   key never throws away what the user typed. Escape still does what a control does with it first
//   (ends a cell edit, closes a drop-down, reverts a changed masked edit); only the window's own
//   response, closing as if cancelled, is taken away.
// - Enter (either key) on a focused push button presses it, as Space does. The buttons are no default
//   buttons, so Enter in an edit still presses nothing behind the user's back.
void useWindowKeys(QDialog& window);
