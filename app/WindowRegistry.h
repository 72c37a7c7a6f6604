#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class TFAcercaDe;
class TGastos;
class TGraficoGastos;
class TGraficoIngresos;
class TGraficoProductos;
class TInformeGas;
class TInformeGastos;
class TInformeIng;
class TInformeIngresos;
class TInformeMovi;
class TInformeMovimientos;
class TInformeProd;
class TInformeProductos;
class TIngresoProductos;
class TModificar;
class TOIngresos;
class TVentaProducto;

// The program's windows other than the main window, and the report holders. Each is created once at
// start-up, in the order in which it was registered, and lives until the registry goes (closing a window
// only hides it); the registry owns them, the main window is only their owner on screen.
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

    // Registers the class `Window` under its object name. At creation it is built from `shared` (what the
    // session lends it, such as its copy keeper, alive longer than the registry) and the main window as
    // owner, and then runs its creation step FormCreate(), if it has one.
    template <class Window, class... Shared> void add(const QString& objectName, Shared&... shared) {
        add(
            objectName, [&shared...](QWidget* owner) -> QObject* { return new Window(shared..., owner); },
            [](QObject& window) {
                if constexpr (requires(Window & w) { w.FormCreate(); })
                    static_cast<Window&>(window).FormCreate();
            });
    }

    // The general form: `build` makes the window or holder (it must not fail), `creationStep` may throw.
    void add(const QString& objectName, std::function<QObject*(QWidget* owner)> build,
             std::function<void(QObject&)> creationStep = {});

    bool contains(const QString& objectName) const;
    QStringList objectNames() const;

    // Builds every registered object, windows hidden, in order. A creation step that fails is shown in the
    // error box and start-up goes on; the window that failed still exists and can be opened.
    void createAll(QWidget* owner);

    // The window, once created; null for a window that has not joined, was not created or is no window.
    QWidget* window(const QString& objectName) const;
    // The window or holder, once created, when it is a `T`; null otherwise.
    template <class T> T* find(const QString& objectName) const {
        return dynamic_cast<T*>(object(objectName));
    }

    // Each window of the program, by its object name; null until created or when it has not joined.
    TFAcercaDe* FAcercaDe() const;
    TIngresoProductos* IngresoProductos() const;
    TVentaProducto* VentaProducto() const;
    TGastos* Gastos() const;
    TInformeMovimientos* InformeMovimientos() const;
    TInformeMovi* InformeMovi() const;
    TInformeIng* InformeIng() const;
    TInformeIngresos* InformeIngresos() const;
    TInformeGas* InformeGas() const;
    TInformeGastos* InformeGastos() const;
    TGraficoIngresos* GraficoIngresos() const;
    TGraficoGastos* GraficoGastos() const;
    TGraficoProductos* GraficoProductos() const;
    TOIngresos* OIngresos() const;
    TModificar* Modificar() const;
    TInformeProd* InformeProd() const;
    TInformeProductos* InformeProductos() const;

    // Shows the window through the opener; does nothing for a window that does not exist.
    void open(const QString& objectName);

    // Centres the window and shows it modally, returning when it is closed.
    static void showModal(QWidget& window);

private:
    struct Entry {
        QString objectName;
        std::function<QObject*(QWidget*)> build;
        std::function<void(QObject&)> creationStep;
        QPointer<QObject> object;
    };

    const Entry* entry(const QString& objectName) const;
    QObject* object(const QString& objectName) const;

    Opener opener_;
    std::vector<Entry> entries_;
};
