#pragma once

// Starts an offscreen QGuiApplication when the process has none (the command-line companion needs one
// for fonts and painting, never a display); it lives until the process ends. Qt's start-up remarks (no
// runtime folder and the like) are not the command's output: they are held back and written to standard
// error only if the start-up fails. Qt Gui only.
void ensureHiddenGuiApplication();
