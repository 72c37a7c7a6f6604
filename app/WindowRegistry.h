#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// The program's windows other than the main window. Each is created once at start-up, in the order in
// which it was registered, and lives until the program ends; closing it only hides it.
//
// A window joins the program by registering here (ProgramWindows.cpp keeps the list in creation order)
// and the main window's command for it opens it through open(). A command whose window has not joined
// yet stays in the menu and the tool bar but disabled: it never opens a stand-in.
class WindowRegistry {
public:
    using Opener = std::function<void(QWidget& window)>;

    // The opener shows a window when a command asks for it; by default modally (showModal).
    explicit WindowRegistry(Opener opener = showModal);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Registers the window class `Window` under its object name. At creation it is built with the main
    // window as owner, made reachable through `reference` and then runs its creation step FormCreate(),
    // if it has one. `reference` is cleared again when the registry goes.
    template <class Window>
    void add(const QString& objectName, Window*& reference)
    {
        add(objectName,
            [&reference](QWidget* owner) -> QWidget* { return reference = new Window(owner); },
            [](QWidget& window) {
                if constexpr (requires(Window& w) { w.FormCreate(); })
                    static_cast<Window&>(window).FormCreate();
            },
            [&reference] { reference = nullptr; });
    }

    // The general form: `build` makes the window (it must not fail), `creationStep` may throw.
    void add(const QString& objectName, std::function<QWidget*(QWidget* owner)> build,
             std::function<void(QWidget&)> creationStep = {}, std::function<void()> forget = {});

    bool contains(const QString& objectName) const;
    QStringList objectNames() const;

    // Builds every registered window hidden, in order. A creation step that fails is shown in the error
    // box and start-up goes on; the window that failed still exists and can be opened.
    void createAll(QWidget* owner);

    // The window, once created; null for a window that has not joined or was not created.
    QWidget* window(const QString& objectName) const;

    // Shows the window through the opener; does nothing for a window that does not exist.
    void open(const QString& objectName);

    // Centres the window and shows it modally, returning when it is closed.
    static void showModal(QWidget& window);

private:
    struct Entry {
        QString objectName;
        std::function<QWidget*(QWidget*)> build;
        std::function<void(QWidget&)> creationStep;
        std::function<void()> forget;
        QPointer<QWidget> window;
    };

    const Entry* find(const QString& objectName) const;

    Opener opener_;
    std::vector<Entry> entries_;
};
