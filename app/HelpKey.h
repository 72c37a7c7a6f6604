#pragma once

#include <functional>

class QObject;

// F1, in the main window or in any window open over it, does what the "Ayuda" command does. Watches the
// application's key presses for as long as `owner` lives.
void answerHelpKey(QObject& owner, std::function<void()> help);
