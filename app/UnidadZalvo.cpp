/*
 * Puts the program's commands within reach from a menu bar and a tool bar, and runs them. A
 * ZalvoCommand constant joins a handler to a window's object name; addItem() and addButton() use
 * the handler for the click and the name for the enabled state. The constructor builds the popups
 * first, then the menu bar, then the tool bar, which borrows those popups. A click goes through
 * runShowingFailure() to the handler, and for a window command on through run() to
 * WindowRegistry::open(). Availability is read only while building, so the windows must be
 * registered before this one is constructed.
 */
#include "app/UnidadZalvo.h"

#include "app/DesktopOpener.h"
#include "app/HelpKey.h"
#include "app/WindowRegistry.h"
#include "entries/ui/UModificar.h"
#include "startup/Pictures.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

// A command: its handler and the window it opens (none for help and exit).
struct ZalvoCommand {
    // Called on the main window as (this->*handler)(). The click lambdas copy this pointer, so
    // they do not refer to the ZalvoCommand afterwards.
    void (TFZalvo::*handler)();
    // Must match the registered object name exactly, since a mismatch leaves the command disabled.
    // Null makes isAvailable() answer true without asking the registry.
    const char* window;
};

namespace {

// Constant and handler refer to each other: BotonIngresoProductoClick() passes ingresoProducto
// back to run(), which opens the window named here. Change them as a pair, or one window decides
// the enabled state while the click opens another.
const ZalvoCommand ingresoProducto{&TFZalvo::BotonIngresoProductoClick, "IngresoProductos"};
const ZalvoCommand ventaProducto{&TFZalvo::BotonVentaProductoClick, "VentaProducto"};
const ZalvoCommand otrosIngresos{&TFZalvo::BotonOtrosIngresosClick, "OIngresos"};
const ZalvoCommand gastos{&TFZalvo::BotonGastosClick, "Gastos"};
const ZalvoCommand modificarApuntes{&TFZalvo::ModificarApuntes1Click, "Modificar"};
const ZalvoCommand informeMovimientos{&TFZalvo::BotonInformeMovimientosClick, "InformeMovi"};
const ZalvoCommand informeIngresos{&TFZalvo::BotonInformeIngresosClick, "InformeIng"};
const ZalvoCommand informeGastos{&TFZalvo::BotonInformeGastosClick, "InformeGas"};
const ZalvoCommand informeProductos{&TFZalvo::ProductosenunAo1Click, "InformeProd"};
const ZalvoCommand graficoIngresos{&TFZalvo::BotonGraficoIngresosClick, "GraficoIngresos"};
const ZalvoCommand graficoProductos{&TFZalvo::BotonGraficoProductosClick, "GraficoProductos"};
const ZalvoCommand graficoGastos{&TFZalvo::BotonGraficoGastosClick, "GraficoGastos"};
const ZalvoCommand acercaDe{&TFZalvo::Acercade1Click, "FAcercaDe"};
const ZalvoCommand ayuda{&TFZalvo::BotonAyudaClick, nullptr};
const ZalvoCommand salir{&TFZalvo::Salir1Click, nullptr};

constexpr int buttonWidth = 31;
constexpr int buttonHeight = 30;
constexpr int separatorWidth = 12;

// The menu shows the tool bar's 24 x 24 pictures at their own size.
class MenuPictureStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The metric is changed only when a QMenu asks; other widgets, and other metrics of the
        // menu itself, get the base style's answer.
        if (metric == PM_SmallIconSize && qobject_cast<const QMenu*>(widget))
            return ImageList1::pictureSize.width();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TFZalvo::TFZalvo(WindowRegistry& windows, QWidget* parent) : QMainWindow(parent), windows_(windows) {
    setObjectName(QStringLiteral("FZalvo"));
    setWindowTitle(QStringLiteral("FZalvo"));
    // CustomizeWindowHint drops the default title-bar buttons, so only those listed appear. There
    // is no maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // Must come before buildToolBar(), which hands these menus to its buttons and reads the
    // enabled state of their items.
    buildPopupMenus();
    buildMenu();
    answerHelpKey(*this, [this] { BotonAyudaClick(); });

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(clientWidth, clientHeight);
    auto* band = new QFrame(client);
    band->setObjectName(QStringLiteral("CoolBar1"));
    band->setFrameShape(QFrame::StyledPanel);
    band->setFrameShadow(QFrame::Raised);
    auto* toolBar = new QToolBar(band);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(ImageList1::pictureSize);
    toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; spacing: 0px; padding: 0px; }"));
    // Filled before the band's height is worked out below, because the size hint has to include
    // the buttons.
    buildToolBar(toolBar);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(2, 2, 2, 2);
    bandLayout->addWidget(toolBar);
    bandLayout->addStretch();
    // The client widget has no layout, so the band is placed by hand. Buttons 30 high with margins
    // of 2 above and below ask for at least 34; the floor of 30 counts only if the hint comes out
    // smaller.
    band->setGeometry(0, 0, clientWidth, std::max(30, bandLayout->sizeHint().height()));
    setCentralWidget(client);

    // Fixed border: the window is exactly its menu bar over the 640 x 164 client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Skipping them leaves the window where the user moved it; a show() made by the program
// centres it again.
void TFZalvo::showEvent(QShowEvent* event) {
    // Centred once its size is final, which the menu bar settles only when shown.
    if (!event->spontaneous())
        centreOnScreen(*this);
    QMainWindow::showEvent(event);
}

void TFZalvo::buildPopupMenus() {
    // The main window is the parent because QToolButton::setMenu() does not take ownership of the
    // menu it is given.
    MenuIngresos = new QMenu(this);
    MenuIngresos->setObjectName(QStringLiteral("MenuIngresos"));
    // First on purpose: the button's face runs the same command. buildToolBar() names that command
    // separately, so a new order here needs the same change there.
    addItem(MenuIngresos, "BotonIngresoProducto", QStringLiteral("Ingreso Producto"), ingresoProducto);
    addItem(MenuIngresos, "BotonVentaProducto", QStringLiteral("Venta Producto"), ventaProducto);
    addItem(MenuIngresos, "BotonOtrosIngresos", QStringLiteral("Otros Ingresos"), otrosIngresos);

    MenuInformes = new QMenu(this);
    MenuInformes->setObjectName(QStringLiteral("MenuInformes"));
    addItem(MenuInformes, "BotonInformeMovimientos", QStringLiteral("Movimientos"), informeMovimientos);
    addItem(MenuInformes, "BotonInformeIngresos", QStringLiteral("Ingresos"), informeIngresos);
    addItem(MenuInformes, "BotonInformeGastos", QStringLiteral("Gastos"), informeGastos);
    addItem(MenuInformes, "ProductosenunAo1", QStringLiteral("Productos en un Año"), informeProductos);

    MenuGraficos = new QMenu(this);
    MenuGraficos->setObjectName(QStringLiteral("MenuGraficos"));
    addItem(MenuGraficos, "BotonGraficoIngresos", QStringLiteral("&Ingresos por Año"), graficoIngresos);
    addItem(MenuGraficos, "BotonGraficoProductos", QStringLiteral("Ingresos por &Producto"),
            graficoProductos);
    addItem(MenuGraficos, "BotonGraficoGastos", QStringLiteral("&Gastos"), graficoGastos);
}

void TFZalvo::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menu"));
    // QWidget::setStyle() does not take ownership, so the one style object shared by these menus
    // is parented to the window. The popups of the tool bar do not use it; their items carry no
    // pictures.
    auto* pictureStyle = new MenuPictureStyle;
    pictureStyle->setParent(this);

    // Adds a menu below `parent`, or on the menu bar when `parent` is null. The menu and its
    // action get the same object name, and a negative picture means no icon.
    auto submenu = [&](QMenu* parent, const char* objectName, const QString& text, int picture) {
        QMenu* menu = parent ? parent->addMenu(text) : bar->addMenu(text);
        menu->setObjectName(QString::fromLatin1(objectName));
        menu->menuAction()->setObjectName(QString::fromLatin1(objectName));
        if (picture >= 0)
            menu->menuAction()->setIcon(ImageList1::picture(picture));
        menu->setStyle(pictureStyle);
        return menu;
    };
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    QMenu* opciones = submenu(nullptr, "Aplicacin1", QStringLiteral("&Opciones"), -1);

    QMenu* ingresos = submenu(opciones, "OpcionIngresos", QStringLiteral("&Ingresos"), ImageList1::Ingresos);
    // The -1 is the default "no picture", written out only to reach the shortcut argument behind
    // it.
    addItem(ingresos, "OpcionIngresoProductos", QStringLiteral("&Ingreso Productos"), ingresoProducto, -1,
            ctrl(Qt::Key_I));
    addItem(ingresos, "OpcionVentaProductos", QStringLiteral("&Venta Productos"), ventaProducto, -1,
            ctrl(Qt::Key_V));
    addItem(ingresos, "OpcionOtrosIngresos", QStringLiteral("&Otros Ingresos"), otrosIngresos, -1,
            ctrl(Qt::Key_O));

    // Shortcuts are given only to these menu bar items, not to the popup items that repeat a
    // command. Qt treats one key sequence on two enabled actions as ambiguous and triggers
    // neither.
    addItem(opciones, "Gastos2", QStringLiteral("&Gastos"), gastos, ImageList1::Gastos, ctrl(Qt::Key_G));
    addItem(opciones, "ModificarApuntes1", QStringLiteral("&Modificar Apuntes"), modificarApuntes,
            ImageList1::ModificarApuntes, ctrl(Qt::Key_M));

    QMenu* informes = submenu(opciones, "Informes2", QStringLiteral("In&formes"), ImageList1::Informes);
    addItem(informes, "Movimientosentrefechas1", QStringLiteral("&Movimientos"), informeMovimientos);
    addItem(informes, "Ingresosentrefechas1", QStringLiteral("&Ingresos"), informeIngresos);
    addItem(informes, "Gastosentrefechas2", QStringLiteral("&Gastos"), informeGastos);
    addItem(informes, "ProductosenunAo2", QStringLiteral("&Productos en un Año"), informeProductos);

    QMenu* graficos = submenu(opciones, "Grficos1", QStringLiteral("G&ráficos"), ImageList1::Graficos);
    addItem(graficos, "Ingresos2", QStringLiteral("&Ingresos por Año"), graficoIngresos);
    addItem(graficos, "IngresoporProductos1", QStringLiteral("Ingreso por &Productos"), graficoProductos);
    addItem(graficos, "Gastos3", QStringLiteral("&Gastos"), graficoGastos);

    opciones->addSeparator()->setObjectName(QStringLiteral("N2"));
    addItem(opciones, "Acercade1", QStringLiteral("Acerca de..."), acercaDe, ImageList1::AcercaDe);
    addItem(opciones, "Ayuda1", QStringLiteral("&Ayuda"), ayuda, ImageList1::Ayuda, ctrl(Qt::Key_A));
    opciones->addSeparator()->setObjectName(QStringLiteral("N1"));
    addItem(opciones, "Salir1", QStringLiteral("&Salir"), salir, ImageList1::Salir, ctrl(Qt::Key_S));
}

// Needs the three popup menus to exist: a null popup would silently give a plain button without an
// arrow. Where a popup is passed, the command before it is the one the face of the button runs.
void TFZalvo::buildToolBar(QToolBar* toolBar) {
    addButton(toolBar, "BotonIngresos", QStringLiteral("Ingresos"), ImageList1::Ingresos, ingresoProducto,
              MenuIngresos);
    addButton(toolBar, "BotonGastos", QStringLiteral("Gastos"), ImageList1::Gastos, gastos);
    addButton(toolBar, "BotonModificar", QStringLiteral("Modificar Apuntes."), ImageList1::ModificarApuntes,
              modificarApuntes);
    addSeparator(toolBar, "ToolButton1");
    addButton(toolBar, "BotonInformes", QStringLiteral("Informes"), ImageList1::Informes, informeMovimientos,
              MenuInformes);
    addButton(toolBar, "BotonGraficos", QStringLiteral("Gráficos"), ImageList1::Graficos, graficoIngresos,
              MenuGraficos);
    addSeparator(toolBar, "ToolButton2");
    addButton(toolBar, "BotonAcercaDe", QStringLiteral("Acerca de ..."), ImageList1::AcercaDe, acercaDe);
    addButton(toolBar, "BotonAyuda", QStringLiteral("Ayuda"), ImageList1::Ayuda, ayuda);
    addButton(toolBar, "BotonSalir", QStringLiteral("Salir"), ImageList1::Salir, salir);
}

// Creates one menu entry, owned by `menu`, for the menu bar and the popups alike. The optional
// arguments default to no picture and an empty key sequence, which sets no shortcut.
QAction* TFZalvo::addItem(QMenu* menu, const char* objectName, const QString& text,
                          const ZalvoCommand& command, int picture, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(objectName));
    if (picture >= 0)
        item->setIcon(ImageList1::picture(picture));
    item->setShortcut(shortcut);
    // Decided once, here; a window registered later does not enable the item. A disabled action
    // ignores its shortcut too.
    item->setEnabled(isAvailable(command));
    // A command that fails ends at the failure boundary: its error box, and the main window goes on.
    connect(item, &QAction::triggered, this,
            [this, handler = command.handler] { runShowingFailure([&] { (this->*handler)(); }); });
    return item;
}

QToolButton* TFZalvo::addButton(QToolBar* toolBar, const char* objectName, const QString& hint, int picture,
                                const ZalvoCommand& command, QMenu* popup) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setIcon(ImageList1::picture(picture));
    button->setIconSize(ImageList1::pictureSize);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    int width = buttonWidth;
    // With a popup, one enabled item is enough to enable the whole button. If IngresoProductos
    // were not registered but VentaProducto were, the arrow would still be needed; a click on the
    // face would then reach open(), which does nothing for an unknown name.
    bool available = isAvailable(command);
    if (popup) {
        // The face runs the popup's first command, the arrow beside it opens the popup.
        button->setMenu(popup);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The arrow's width comes from the current style and is added so that the face keeps its
        // 31 pixels: a style that reports 12 gives a button 43 wide.
        width += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        for (const QAction* item : popup->actions())
            available = available || item->isEnabled();
    }
    button->setFixedSize(width, buttonHeight);
    button->setEnabled(available);
    // A command that fails ends at the failure boundary: its error box, and the main window goes on.
    connect(button, &QToolButton::clicked, this,
            [this, handler = command.handler] { runShowingFailure([&] { (this->*handler)(); }); });
    toolBar->addWidget(button);
    return button;
}

// Uses a frame of its own instead of QToolBar::addSeparator(), which gives the gap a fixed 12 x 30
// size and an object name.
void TFZalvo::addSeparator(QToolBar* toolBar, const char* objectName) {
    auto* separator = new QFrame(toolBar);
    separator->setObjectName(QString::fromLatin1(objectName));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(separatorWidth, buttonHeight);
    toolBar->addWidget(separator);
}

// Asks whether the window is registered, not whether it has been created. The main window can
// therefore be built before createAll(), and then be passed to it as owner.
bool TFZalvo::isAvailable(const ZalvoCommand& command) const {
    return !command.window || windows_.contains(QString::fromLatin1(command.window));
}

// Only for commands that name a window; help and exit do their work in their own handlers.
void TFZalvo::run(const ZalvoCommand& command) {
    windows_.open(QString::fromLatin1(command.window));
}

// The failure boundary is in the click lambdas, not in the handlers: code that calls a slot like
// this one directly receives the exception itself.
void TFZalvo::BotonIngresoProductoClick() {
    run(ingresoProducto);
}
void TFZalvo::BotonVentaProductoClick() {
    run(ventaProducto);
}
void TFZalvo::BotonOtrosIngresosClick() {
    run(otrosIngresos);
}
void TFZalvo::BotonGastosClick() {
    run(gastos);
}
// The editing window reloads its movements from the file just before it is shown; that step joins
// here together with the window.
void TFZalvo::ModificarApuntes1Click() {
    // The editing window starts from the file: reloaded just before it is shown. When the reload fails
    // the error ends the command (the failure boundary shows it) and the window stays closed; a file read
    // only in part is reported first, and the window then shows what was read but will not save it.
    if (TModificar* window = windows_.Modificar()) {
        // The text is wrapped in an exception so that it passes through messageOf(), as caught
        // failures do in ZalvoApplication::notify(). An exception thrown by the reload skips run()
        // below.
        if (const auto message = window->reloadFromFile())
            showMessage(MessageKind::Error, messageOf(std::runtime_error(*message)));
    }
    run(modificarApuntes);
}
void TFZalvo::BotonInformeMovimientosClick() {
    run(informeMovimientos);
}
void TFZalvo::BotonInformeIngresosClick() {
    run(informeIngresos);
}
void TFZalvo::BotonInformeGastosClick() {
    run(informeGastos);
}
// Runs for both ProductosenunAo1 in the popup and ProductosenunAo2 in the menu bar, as both are
// built from informeProductos.
void TFZalvo::ProductosenunAo1Click() {
    run(informeProductos);
}
void TFZalvo::BotonGraficoIngresosClick() {
    run(graficoIngresos);
}
void TFZalvo::BotonGraficoProductosClick() {
    run(graficoProductos);
}
void TFZalvo::BotonGraficoGastosClick() {
    run(graficoGastos);
}
void TFZalvo::Acercade1Click() {
    run(acercaDe);
}

void TFZalvo::BotonAyudaClick() {
    // The help file lies beside the data, in the working folder; a missing viewer or file shows nothing.
    openOnDesktop(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Zalvo.chm"))));
}

// exit() only tells the event loops to stop and then returns; application.exec() in main() gives
// back the 0. Unlike closing the windows one by one, it sends them no close events.
void TFZalvo::Salir1Click() {
    // Every window saves when the user confirms, so there is nothing left to save here.
    QCoreApplication::exit(0);
}
