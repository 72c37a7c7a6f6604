#pragma once

class QDialog;

// What a window's title bar offers besides its caption.
enum class TitleButtons {
    // The system menu and its close box; no minimise or maximise button.
    SystemMenu,
    // Nothing: the window closes only through its own buttons, and a close request from the window
    // manager (its close box, Alt+F4) is refused, so what the user typed is never closed away.
    None,
};

// Sets the title bar of a fixed-size dialog.
void setTitleButtons(QDialog& window, TitleButtons buttons);
