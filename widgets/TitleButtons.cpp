#include "widgets/TitleButtons.h"

#include <QCloseEvent>
#include <QDialog>

namespace {

// A close the window manager asks for arrives as a spontaneous event; the window's own buttons close it
// through accept() or reject(), which this never sees.
class WindowManagerCloseRefuser : public QObject {
public:
    explicit WindowManagerCloseRefuser(QDialog& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        return true;
    }

private:
    QDialog& window_;
};

} // namespace

void setTitleButtons(QDialog& window, TitleButtons buttons) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window.setWindowFlags(flags);
    if (buttons == TitleButtons::None)
        window.installEventFilter(new WindowManagerCloseRefuser(window));
}
