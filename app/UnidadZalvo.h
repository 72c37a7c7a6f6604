#pragma once

#include <QMainWindow>

class QMenu;
class QToolBar;
class QToolButton;
class WindowRegistry;
struct ZalvoCommand;

// The main window: a menu bar and a tool bar from which every function of the program is reached.
// Each command is one handler below; the menu item, the popup item, the Ctrl shortcut and the tool
// button of a command all run that handler. A command that opens a window asks the registry, and its
// items stay disabled while that window has not joined the program.
class TFZalvo : public QMainWindow {
    Q_OBJECT
public:
    explicit TFZalvo(WindowRegistry& windows, QWidget* parent = nullptr);

    static constexpr int clientWidth = 640;
    static constexpr int clientHeight = 164;

public slots:
    void BotonIngresoProductoClick();
    void BotonVentaProductoClick();
    void BotonOtrosIngresosClick();
    void BotonGastosClick();
    void ModificarApuntes1Click();
    void BotonInformeMovimientosClick();
    void BotonInformeIngresosClick();
    void BotonInformeGastosClick();
    void ProductosenunAo1Click();
    void BotonGraficoIngresosClick();
    void BotonGraficoProductosClick();
    void BotonGraficoGastosClick();
    void Acercade1Click();
    void BotonAyudaClick();
    void Salir1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void buildPopupMenus();
    void buildToolBar(QToolBar* toolBar);
    QAction* addItem(QMenu* menu, const char* objectName, const QString& text, const ZalvoCommand& command,
                     int picture = -1, const QKeySequence& shortcut = {});
    QToolButton* addButton(QToolBar* toolBar, const char* objectName, const QString& hint, int picture,
                           const ZalvoCommand& command, QMenu* popup = nullptr);
    void addSeparator(QToolBar* toolBar, const char* objectName);
    bool isAvailable(const ZalvoCommand& command) const;
    void run(const ZalvoCommand& command);

    WindowRegistry& windows_;
    QMenu* MenuIngresos = nullptr;
    QMenu* MenuInformes = nullptr;
    QMenu* MenuGraficos = nullptr;
};
