/*
 * Keeps the program's windows and report holders by object name, from registration to destruction.
 * add() only records how to build an object, createAll() builds them in that order, and open()
 * looks one up and passes it to the opener. Until createAll() has run, a name is known to
 * contains() but window() gives null and open() does nothing.
 */
#include "app/WindowRegistry.h"

#include "widgets/FailureBoundary.h"
#include "widgets/WindowPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

#include <utility>

WindowRegistry::WindowRegistry(Opener opener) : opener_(std::move(opener)) {}

WindowRegistry::~WindowRegistry() {
    // Those the main window has not already taken with it, last created first.
    while (!entries_.empty()) {
        // The QPointer turns null if the owner has already deleted the object, and deleting null
        // does nothing.
        delete entries_.back().object.data();
        entries_.pop_back();
    }
}

// Duplicate names are not checked: both objects would be built, but a lookup finds only the first.
void WindowRegistry::add(const QString& objectName, std::function<QObject*(QWidget*)> build,
                         std::function<void(QObject&)> creationStep) {
    entries_.push_back({objectName, std::move(build), std::move(creationStep), {}});
}

bool WindowRegistry::contains(const QString& objectName) const {
    return entry(objectName) != nullptr;
}

QStringList WindowRegistry::objectNames() const {
    QStringList names;
    for (const auto& each : entries_)
        names << each.objectName;
    return names;
}

// Meant to run once, since a second run would build everything again and replace the stored
// pointers.
void WindowRegistry::createAll(QWidget* owner) {
    for (auto& each : entries_) {
        QObject* object = each.build(owner);
        object->setObjectName(each.objectName);
        // Stored before the creation step, so the step can already find this object, and those
        // before it, through the registry.
        each.object = object;
        if (auto* window = qobject_cast<QWidget*>(object)) {
            // Owned by the main window on screen, but a window of its own, never a child drawn inside it.
            window->setWindowFlag(Qt::Window, true);
            window->hide();
        }
        if (each.creationStep)
            runShowingFailure([&] { each.creationStep(*object); });
    }
}

QWidget* WindowRegistry::window(const QString& objectName) const {
    return qobject_cast<QWidget*>(object(objectName));
}

QObject* WindowRegistry::object(const QString& objectName) const {
    const Entry* found = entry(objectName);
    return found ? found->object.data() : nullptr;
}

void WindowRegistry::open(const QString& objectName) {
    if (QWidget* shown = window(objectName))
        opener_(*shown);
}

// The pointer leads into the vector, so a later add() may invalidate it; use it at once.
const WindowRegistry::Entry* WindowRegistry::entry(const QString& objectName) const {
    for (const auto& each : entries_)
        if (each.objectName == objectName)
            return &each;
    return nullptr;
}

namespace {

// Ends a local event loop when the watched window is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget& window, QEventLoop& loop) : window_(window), loop_(loop) {
        window.installEventFilter(this);
    }
    ~HideWatcher() override { window_.removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(HideWatcher)

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Hide)
            loop_.quit();
        // The event is only observed; the window still handles it.
        return false;
    }

private:
    QWidget& window_;
    QEventLoop& loop_;
};

} // namespace

void WindowRegistry::showModal(QWidget& window) {
    centreOnScreen(window);
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->exec();
        return;
    }
    // Set before show(), because a change of modality does not take effect on a visible window.
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Declared after the loop, so it is destroyed first and never refers to a dead loop.
    HideWatcher watcher(window, loop);
    window.show();
    loop.exec();
}
