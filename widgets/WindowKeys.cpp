#include "widgets/WindowKeys.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

// Sees the Escape that reaches the window itself, which is one no control used.
class EscapeStopper : public QObject {
public:
    explicit EscapeStopper(QDialog& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape;
    }

private:
    QDialog& window_;
};

} // namespace

void keepOpenOnEscape(QDialog& window) {
    window.installEventFilter(new EscapeStopper(window));
}
