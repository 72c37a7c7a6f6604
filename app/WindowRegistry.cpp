#include "app/WindowRegistry.h"

#include "widgets/FailureBoundary.h"
#include "widgets/WindowPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

#include <utility>

WindowRegistry::WindowRegistry(Opener opener) : opener_(std::move(opener)) {}

WindowRegistry::~WindowRegistry()
{
    for (auto& entry : entries_)
        if (entry.forget)
            entry.forget();
}

void WindowRegistry::add(const QString& objectName, std::function<QWidget*(QWidget*)> build,
                         std::function<void(QWidget&)> creationStep, std::function<void()> forget)
{
    entries_.push_back({objectName, std::move(build), std::move(creationStep), std::move(forget), {}});
}

bool WindowRegistry::contains(const QString& objectName) const
{
    return find(objectName) != nullptr;
}

QStringList WindowRegistry::objectNames() const
{
    QStringList names;
    for (const auto& entry : entries_)
        names << entry.objectName;
    return names;
}

void WindowRegistry::createAll(QWidget* owner)
{
    for (auto& entry : entries_) {
        QWidget* window = entry.build(owner);
        window->setObjectName(entry.objectName);
        // Owned by the main window but a window of its own, never a child drawn inside it.
        window->setWindowFlag(Qt::Window, true);
        window->hide();
        entry.window = window;
        if (!entry.creationStep)
            continue;
        runShowingFailure([&] { entry.creationStep(*window); });
    }
}

QWidget* WindowRegistry::window(const QString& objectName) const
{
    const Entry* entry = find(objectName);
    return entry ? entry->window.data() : nullptr;
}

void WindowRegistry::open(const QString& objectName)
{
    if (QWidget* shown = window(objectName))
        opener_(*shown);
}

const WindowRegistry::Entry* WindowRegistry::find(const QString& objectName) const
{
    for (const auto& entry : entries_)
        if (entry.objectName == objectName)
            return &entry;
    return nullptr;
}

namespace {

// Ends a local event loop when the watched window is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget& window, QEventLoop& loop) : window_(window), loop_(loop)
    {
        window.installEventFilter(this);
    }
    ~HideWatcher() override { window_.removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QWidget& window_;
    QEventLoop& loop_;
};

}  // namespace

void WindowRegistry::showModal(QWidget& window)
{
    centreOnScreen(window);
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->exec();
        return;
    }
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window.show();
    loop.exec();
}
