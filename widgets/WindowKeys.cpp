/*
 * An event filter, owned by the dialog it watches, swallows Escape and turns Enter into a click on
 * the focused push button before QDialog's own key handling can run.
 */
#include "widgets/WindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Sees the keys that reach the window itself, which are those no control used.
class WindowKeyFilter : public QObject {
public:
    explicit WindowKeyFilter(QDialog& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter arrives with KeypadModifier set; unless that bit is cleared, the test for
        // no modifiers below would turn it away.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // The focus widget is looked up across the application, hence the window comparison.
            // Returning false passes the key on to the dialog.
            if (modifiers != Qt::NoModifier || !button || button->window() != &window_ ||
                !button->isEnabled())
                return false;
            button->click();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QDialog& window_;
};

} // namespace

void useWindowKeys(QDialog& window) {
    window.installEventFilter(new WindowKeyFilter(window));
}
