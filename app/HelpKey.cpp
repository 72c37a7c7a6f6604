#include "app/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace {

// An application-wide watcher: the windows are modal, so a shortcut of the main window would not reach
// them, and each window repeating the key would be one more place to forget it.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QObject& owner, std::function<void()> help) : QObject(&owner), help_(std::move(help)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        help_();
        return true;
    }

private:
    std::function<void()> help_;
};

} // namespace

void answerHelpKey(QObject& owner, std::function<void()> help) {
    qApp->installEventFilter(new HelpKeyFilter(owner, std::move(help)));
}
