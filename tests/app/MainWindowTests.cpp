/*
 * Drives a real TFZalvo through its menus, shortcuts, tool buttons and popups and checks what
 * reaches the outside. The fixture gives the window a WindowRegistry whose callback writes the
 * object name of an opened window to a list, and recorders that take message boxes and targets
 * meant for the desktop, so a test acts on the window and then reads those lists. Parameterised
 * suites run one body over several routes to the same command, and table-driven tests compare
 * menus and tool bar item by item. The last test leaves the fixture aside and registers the
 * program's own windows. Tests that depend on the working folder switch it to a temporary one and
 * switch it back afterwards.
 */
#include "app/ProgramWindows.h"
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "entries/core/MovementFile.h"
#include "startup/Pictures.h"
#include "tests/app/OpenerRecorder.h"
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"

#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every window a command of the main window opens.
const QStringList commandWindows{
    QStringLiteral("FAcercaDe"),        QStringLiteral("IngresoProductos"), QStringLiteral("VentaProducto"),
    QStringLiteral("Gastos"),           QStringLiteral("InformeMovi"),      QStringLiteral("InformeIng"),
    QStringLiteral("InformeGas"),       QStringLiteral("GraficoIngresos"),  QStringLiteral("GraficoGastos"),
    QStringLiteral("GraficoProductos"), QStringLiteral("OIngresos"),        QStringLiteral("Modificar"),
    QStringLiteral("InformeProd")};

// QIcon has no equality operator, so both icons are rendered at the image list's size and compared
// pixel by pixel.
bool samePicture(const QIcon& shown, int index) {
    const QSize size = ImageList1::pictureSize;
    // A null icon renders to a null image, and two null images compare equal. The isNull test
    // keeps a missing icon from passing as a match for a picture that failed to load.
    return !shown.isNull() &&
           shown.pixmap(size).toImage() == ImageList1::picture(index).pixmap(size).toImage();
}

// The real main window over a registry in which every window exists and "opening" one is recorded.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs after the members are built, so both recorders are in place before a test body starts.
    // The dialogs made here carry no object name of their own; the names the tests read from the
    // opened list must be given to them after the factory returns.
    MainWindowTest() {
        // One plain QDialog stands for each command window, owned by the widget handed to the
        // factory. A name left out of commandWindows would leave its command without a window, and
        // the path cases for it would fail.
        for (const QString& name : commandWindows)
            registry.add(name, [](QWidget* owner) { return new QDialog(owner); });
    }

    void SetUp() override {
        window = std::make_unique<TFZalvo>(registry);
        registry.createAll(window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Destroys the window while the registry and both recorders still live, ahead of the ordinary
    // member destruction.
    void TearDown() override { window.reset(); }

    // Runs the event loop until the program is told to end; 1 if the end never came.
    int runUntilEnd(const std::function<void()>& step) {
        // The step is queued rather than called, because QCoreApplication::exit has no effect
        // before exec has started. With the zero timer, the step runs as one of the first events
        // inside the loop, so a command that ends the program ends this exec.
        QTimer::singleShot(0, window.get(), step);
        QTimer guard;
        guard.setSingleShot(true);
        // The guard turns a hang into a result: if nothing ends the loop within 10000 ms, it exits
        // with 1, which an expected code of 0 rejects. It is a local object, so after a normal end
        // it is destroyed on return and cannot stop a later loop.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        return QApplication::exec();
    }

    // Looks up a descendant by class and object name together, so an action and a menu that share
    // a name, as with OpcionIngresos, are told apart by T. A failed search is recorded with the
    // name, but null is still returned, since a fatal assertion cannot be used in a function that
    // returns a value.
    template <class T> T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The order of these members matters. The registry's callback writes to the opened list, so
    // the list is built first and destroyed last; the window takes the registry, so it follows it.
    QStringList opened;
    WindowRegistry registry{[this](QWidget& shown) { opened << shown.objectName(); }};
    std::unique_ptr<TFZalvo> window;
    MessageRecorder messages;
    OpenerRecorder desktop;
};

// The route by which a case reaches its command. The suites for help and exit share it, and in the
// exit suite PopupItem stands for closing the window directly.
enum class Path { MenuItem, Shortcut, ToolFace, PopupItem };

// One route and the window it must open. The menu is read just for MenuItem and PopupItem; the
// other routes leave it empty.
struct PathCase {
    Path path;
    const char* name; // the item or button; for a shortcut, the letter with Ctrl
    const char* menu; // the menu that holds the item
    const char* window;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PathCase. A failing case then reads "Gastos2 -> Gastos" instead of a dump of bytes.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name << " -> " << c.window;
}

class CommandPaths : public MainWindowTest, public ::testing::WithParamInterface<PathCase> {};

// Performs one route and then compares the whole list of opened names, so a command that opens
// nothing, the wrong window, or the right one twice fails alike. For BotonInformes the list must
// be exactly InformeMovi.
TEST_P(CommandPaths, ReachTheirCommand) {
    const PathCase& c = GetParam();
    switch (c.path) {
    case Path::MenuItem:
    // Menu items and popup entries are both actions whose parent is the menu that holds them.
    // Checking the parent's name tells apart twins such as Gastosentrefechas2 in Informes2 and
    // BotonInformeGastos in MenuInformes, which open the same window.
    case Path::PopupItem: {
        auto* item = child<QAction>(c.name);
        ASSERT_NE(item, nullptr);
        auto* menu = qobject_cast<QMenu*>(item->parent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(c.menu));
        EXPECT_TRUE(item->isEnabled());
        // Triggering the action needs no open menu, so no popup event loop has to be handled here.
        // That is also why the enabled state is checked on its own just before.
        item->trigger();
        break;
    }
    case Path::Shortcut:
        // Just the first character of the name is sent, together with Ctrl: "G" becomes Ctrl+G.
        QTest::keyClick(window.get(), c.name[0], Qt::ControlModifier);
        break;
    case Path::ToolFace: {
        auto* button = child<QToolButton>(c.name);
        ASSERT_NE(button, nullptr);
        // The click lands 8 pixels from the left edge at mid-height, on the face of the button. On
        // a drop-down button the arrow sits at the right, and a click there would open the popup
        // instead of running the command.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        break;
    }
    }
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.window)});
    EXPECT_TRUE(messages.messages.empty());
}

// The 13 menu cases cover each name in commandWindows once. Five shortcuts, six button faces and
// ten popup entries repeat some of those targets by other routes, so a new command needs a line
// for each route that leads to it.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CommandPaths,
    ::testing::Values(
        PathCase{Path::MenuItem, "OpcionIngresoProductos", "OpcionIngresos", "IngresoProductos"},
        PathCase{Path::MenuItem, "OpcionVentaProductos", "OpcionIngresos", "VentaProducto"},
        PathCase{Path::MenuItem, "OpcionOtrosIngresos", "OpcionIngresos", "OIngresos"},
        PathCase{Path::MenuItem, "Gastos2", "Aplicacin1", "Gastos"},
        PathCase{Path::MenuItem, "ModificarApuntes1", "Aplicacin1", "Modificar"},
        PathCase{Path::MenuItem, "Movimientosentrefechas1", "Informes2", "InformeMovi"},
        PathCase{Path::MenuItem, "Ingresosentrefechas1", "Informes2", "InformeIng"},
        PathCase{Path::MenuItem, "Gastosentrefechas2", "Informes2", "InformeGas"},
        PathCase{Path::MenuItem, "ProductosenunAo2", "Informes2", "InformeProd"},
        PathCase{Path::MenuItem, "Ingresos2", "Grficos1", "GraficoIngresos"},
        PathCase{Path::MenuItem, "IngresoporProductos1", "Grficos1", "GraficoProductos"},
        PathCase{Path::MenuItem, "Gastos3", "Grficos1", "GraficoGastos"},
        PathCase{Path::MenuItem, "Acercade1", "Aplicacin1", "FAcercaDe"},
        PathCase{Path::Shortcut, "I", "", "IngresoProductos"},
        PathCase{Path::Shortcut, "V", "", "VentaProducto"}, PathCase{Path::Shortcut, "O", "", "OIngresos"},
        PathCase{Path::Shortcut, "G", "", "Gastos"}, PathCase{Path::Shortcut, "M", "", "Modificar"},
        PathCase{Path::ToolFace, "BotonIngresos", "", "IngresoProductos"},
        PathCase{Path::ToolFace, "BotonGastos", "", "Gastos"},
        PathCase{Path::ToolFace, "BotonModificar", "", "Modificar"},
        PathCase{Path::ToolFace, "BotonInformes", "", "InformeMovi"},
        PathCase{Path::ToolFace, "BotonGraficos", "", "GraficoIngresos"},
        PathCase{Path::ToolFace, "BotonAcercaDe", "", "FAcercaDe"},
        PathCase{Path::PopupItem, "BotonIngresoProducto", "MenuIngresos", "IngresoProductos"},
        PathCase{Path::PopupItem, "BotonVentaProducto", "MenuIngresos", "VentaProducto"},
        PathCase{Path::PopupItem, "BotonOtrosIngresos", "MenuIngresos", "OIngresos"},
        PathCase{Path::PopupItem, "BotonInformeMovimientos", "MenuInformes", "InformeMovi"},
        PathCase{Path::PopupItem, "BotonInformeIngresos", "MenuInformes", "InformeIng"},
        PathCase{Path::PopupItem, "BotonInformeGastos", "MenuInformes", "InformeGas"},
        PathCase{Path::PopupItem, "ProductosenunAo1", "MenuInformes", "InformeProd"},
        PathCase{Path::PopupItem, "BotonGraficoIngresos", "MenuGraficos", "GraficoIngresos"},
        PathCase{Path::PopupItem, "BotonGraficoProductos", "MenuGraficos", "GraficoProductos"},
        PathCase{Path::PopupItem, "BotonGraficoGastos", "MenuGraficos", "GraficoGastos"}));

// Triggers the entries of the three popups in turn: 3 + 4 + 3 give 10 openings. The count shows
// that no entry was dead, and the name check that none of them led to Gastos, which is reached by
// its own button, menu item and shortcut.
TEST_F(MainWindowTest, TheExpenseCommandHasNoPopupEntry) {
    for (const char* popup : {"MenuIngresos", "MenuInformes", "MenuGraficos"})
        for (QAction* item : child<QMenu>(popup)->actions())
            item->trigger();
    EXPECT_EQ(opened.size(), 10);
    EXPECT_FALSE(opened.contains(QStringLiteral("Gastos")));
}

TEST_F(MainWindowTest, TheArrowOfADropDownButtonOpensItsPopup) {
    auto* button = child<QToolButton>("BotonInformes");
    QString shownPopup;
    // Queued before the click, because pressing the arrow runs the popup's own event loop and
    // mouseClick does not return until the popup closes. The timer fires inside that loop, notes
    // the popup's name and closes it. If no popup is active the name stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, window.get(), [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shownPopup = popup->objectName();
            popup->close();
        }
    });
    // Three pixels from the right edge is inside the arrow part of the button. The empty opened
    // list then shows that the face's command did not run as well.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
    EXPECT_EQ(shownPopup, QStringLiteral("MenuInformes"));
    EXPECT_TRUE(opened.isEmpty());
}

// A route to the help command. For a shortcut the name merely labels the case, as the key is fixed
// in the test body.
struct HelpCase {
    Path path;
    const char* name;
};

class HelpPaths : public MainWindowTest, public ::testing::WithParamInterface<HelpCase> {};

// The temporary folder holds no Zalvo.chm, so the test checks the target handed over and not
// whether the file exists. The expected URL is absolute and built from that folder, which shows
// that the command looks at the working folder at the moment it runs.
TEST_P(HelpPaths, HandTheHelpFileOfTheWorkingFolderToTheDesktop) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    if (GetParam().path == Path::Shortcut)
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    else if (GetParam().path == Path::ToolFace)
        QTest::mouseClick(child<QToolButton>(GetParam().name), Qt::LeftButton);
    else
        child<QAction>(GetParam().name)->trigger();
    // Switched back before the assertions, because a failed ASSERT leaves the function at once and
    // would otherwise keep the process in a folder that is about to be deleted.
    QDir::setCurrent(previous);

    ASSERT_EQ(desktop.targets.size(), 1u);
    EXPECT_EQ(desktop.targets[0],
              QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath(QStringLiteral("Zalvo.chm"))));
    EXPECT_TRUE(opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, HelpPaths,
                         ::testing::Values(HelpCase{Path::MenuItem, "Ayuda1"}, HelpCase{Path::Shortcut, "A"},
                                           HelpCase{Path::ToolFace, "BotonAyuda"}));

TEST_F(MainWindowTest, HelpShowsNothingWhenTheDesktopCannotOpenIt) {
    // Takes the place of the fixture's recorder for this test and answers false to what it is
    // given. It is destroyed at the end of the body, before the fixture's recorder, so the two
    // restore their predecessors in the reverse order of installation.
    OpenerRecorder refusing(false);
    child<QAction>("Ayuda1")->trigger();
    EXPECT_EQ(refusing.targets.size(), 1u);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(window->isVisible());
}

// A route out of the program. The name is looked up for MenuItem and ToolFace; "S" and "close" are
// labels.
struct ExitCase {
    Path path;
    const char* name;
};

class ExitPaths : public MainWindowTest, public ::testing::WithParamInterface<ExitCase> {};

// The command has to run inside an event loop to be able to end it, hence runUntilEnd. Exit code 0
// means the program ended by itself, 1 that the guard had to stop it.
TEST_P(ExitPaths, EndTheProgramWithoutSaving) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const int exitCode = runUntilEnd([this] {
        switch (GetParam().path) {
        case Path::Shortcut:
            QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Path::ToolFace:
            QTest::mouseClick(child<QToolButton>(GetParam().name), Qt::LeftButton);
            break;
        case Path::MenuItem:
            child<QAction>(GetParam().name)->trigger();
            break;
        case Path::PopupItem:
            window->close(); // the system menu's close
            break;
        }
    });
    QDir::setCurrent(previous);
    EXPECT_EQ(exitCode, 0);
    // Hidden entries count too, so even a temporary or backup file left in the working folder on
    // the way out would fail the test.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ExitPaths,
                         ::testing::Values(ExitCase{Path::Shortcut, "S"}, ExitCase{Path::MenuItem, "Salir1"},
                                           ExitCase{Path::ToolFace, "BotonSalir"},
                                           ExitCase{Path::PopupItem, "close"}));

// One expected menu entry. An empty text marks a separator, an empty key sequence no shortcut, and
// a negative picture no icon.
struct ExpectedItem {
    const char* name;
    const char* text; // UTF-8
    QKeySequence shortcut;
    int picture;
};

struct ExpectedMenu {
    const char* menu;
    std::vector<ExpectedItem> items;
};

// Compares position, name, text, shortcut and icon, so inserting or moving an entry means changing
// the table at the same place. The ampersand of a text is part of the comparison: "G&ráficos"
// fixes the mnemonic as well as the word.
TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    const std::vector<ExpectedMenu> menus{
        {"Aplicacin1",
         {{"OpcionIngresos", "&Ingresos", {}, ImageList1::Ingresos},
          {"Gastos2", "&Gastos", ctrl(Qt::Key_G), ImageList1::Gastos},
          {"ModificarApuntes1", "&Modificar Apuntes", ctrl(Qt::Key_M), ImageList1::ModificarApuntes},
          {"Informes2", "In&formes", {}, ImageList1::Informes},
          {"Grficos1", "G&ráficos", {}, ImageList1::Graficos},
          {"N2", "", {}, -1},
          {"Acercade1", "Acerca de...", {}, ImageList1::AcercaDe},
          {"Ayuda1", "&Ayuda", ctrl(Qt::Key_A), ImageList1::Ayuda},
          {"N1", "", {}, -1},
          {"Salir1", "&Salir", ctrl(Qt::Key_S), ImageList1::Salir}}},
        {"OpcionIngresos",
         {{"OpcionIngresoProductos", "&Ingreso Productos", ctrl(Qt::Key_I), -1},
          {"OpcionVentaProductos", "&Venta Productos", ctrl(Qt::Key_V), -1},
          {"OpcionOtrosIngresos", "&Otros Ingresos", ctrl(Qt::Key_O), -1}}},
        {"Informes2",
         {{"Movimientosentrefechas1", "&Movimientos", {}, -1},
          {"Ingresosentrefechas1", "&Ingresos", {}, -1},
          {"Gastosentrefechas2", "&Gastos", {}, -1},
          {"ProductosenunAo2", "&Productos en un Año", {}, -1}}},
        {"Grficos1",
         {{"Ingresos2", "&Ingresos por Año", {}, -1},
          {"IngresoporProductos1", "Ingreso por &Productos", {}, -1},
          {"Gastos3", "&Gastos", {}, -1}}},
        {"MenuIngresos",
         {{"BotonIngresoProducto", "Ingreso Producto", {}, -1},
          {"BotonVentaProducto", "Venta Producto", {}, -1},
          {"BotonOtrosIngresos", "Otros Ingresos", {}, -1}}},
        {"MenuInformes",
         {{"BotonInformeMovimientos", "Movimientos", {}, -1},
          {"BotonInformeIngresos", "Ingresos", {}, -1},
          {"BotonInformeGastos", "Gastos", {}, -1},
          {"ProductosenunAo1", "Productos en un Año", {}, -1}}},
        {"MenuGraficos",
         {{"BotonGraficoIngresos", "&Ingresos por Año", {}, -1},
          {"BotonGraficoProductos", "Ingresos por &Producto", {}, -1},
          {"BotonGraficoGastos", "&Gastos", {}, -1}}}};

    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Opciones"));
    EXPECT_EQ(window->menuBar()->objectName(), QStringLiteral("Menu"));

    for (const ExpectedMenu& expectedMenu : menus) {
        auto* menu = child<QMenu>(expectedMenu.menu);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        // The sizes must agree before the loop, which uses one index for both lists and would
        // otherwise read past the end of the shorter one.
        ASSERT_EQ(items.size(), qsizetype(expectedMenu.items.size())) << expectedMenu.menu;
        for (std::size_t i = 0; i < expectedMenu.items.size(); ++i) {
            const ExpectedItem& expected = expectedMenu.items[i];
            const QAction* item = items[qsizetype(i)];
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(item->objectName(), QString::fromLatin1(expected.name));
            // Holds in both directions: an entry with empty text must be a separator, and a
            // separator may not stand where text is expected.
            EXPECT_EQ(item->isSeparator(), *expected.text == '\0');
            EXPECT_EQ(item->text(), QString::fromUtf8(expected.text));
            EXPECT_EQ(item->shortcut(), expected.shortcut);
            if (expected.picture >= 0)
                EXPECT_TRUE(samePicture(item->icon(), expected.picture));
            else
                EXPECT_TRUE(item->icon().isNull());
        }
    }
}

// One expected tool bar item. A null popup marks a plain button, and separators leave the loop
// before their hint is looked at.
struct ExpectedButton {
    const char* name;
    const char* hint;  // UTF-8
    int picture;       // -1 for a separator
    const char* popup; // the popup of a drop-down button
};

TEST_F(MainWindowTest, ToolBarHoldsItsButtonsLeftToRight) {
    const std::vector<ExpectedButton> buttons{
        {"BotonIngresos", "Ingresos", ImageList1::Ingresos, "MenuIngresos"},
        {"BotonGastos", "Gastos", ImageList1::Gastos, nullptr},
        {"BotonModificar", "Modificar Apuntes.", ImageList1::ModificarApuntes, nullptr},
        {"ToolButton1", "", -1, nullptr},
        {"BotonInformes", "Informes", ImageList1::Informes, "MenuInformes"},
        {"BotonGraficos", "Gráficos", ImageList1::Graficos, "MenuGraficos"},
        {"ToolButton2", "", -1, nullptr},
        {"BotonAcercaDe", "Acerca de ...", ImageList1::AcercaDe, nullptr},
        {"BotonAyuda", "Ayuda", ImageList1::Ayuda, nullptr},
        {"BotonSalir", "Salir", ImageList1::Salir, nullptr}};

    auto* band = child<QWidget>("CoolBar1");
    auto* toolBar = child<QWidget>("ToolBar1");
    ASSERT_TRUE(band && toolBar);
    EXPECT_EQ(band->pos(), QPoint(0, 0));
    EXPECT_GE(band->height(), 30);
    EXPECT_EQ(toolBar->parentWidget(), band);

    // Holds the right edge of the item before. A next item must start there or later, so gaps are
    // allowed but an overlap or a swapped pair fails: after a button at x 100 that is 31 wide, the
    // next x must be at least 131. The positions can be compared because the items share one
    // parent, which is checked first.
    int right = -1;
    for (const ExpectedButton& expectedButton : buttons) {
        SCOPED_TRACE(expectedButton.name);
        auto* item = child<QWidget>(expectedButton.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parentWidget(), toolBar);
        EXPECT_GE(item->x(), right);
        right = item->x() + item->width();
        EXPECT_EQ(item->height(), 30);
        // A separator need not be a QToolButton, so it is measured as a plain widget and skips the
        // button checks.
        if (expectedButton.picture < 0) {
            EXPECT_EQ(item->width(), 12);
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expectedButton.hint));
        EXPECT_TRUE(button->autoRaise());
        EXPECT_TRUE(samePicture(button->icon(), expectedButton.picture));
        if (expectedButton.popup) {
            EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
            ASSERT_NE(button->menu(), nullptr);
            EXPECT_EQ(button->menu()->objectName(), QString::fromLatin1(expectedButton.popup));
            EXPECT_GT(button->width(), 31); // the face and the arrow beside it
        } else {
            EXPECT_EQ(button->menu(), nullptr);
            EXPECT_EQ(button->width(), 31);
        }
    }
}

// Checks the geometry from the inside out: the central widget is 640 by 164, and the menu bar adds
// its own height above it. Equal minimum and maximum sizes are what makes the window fixed,
// whatever its flags say.
TEST_F(MainWindowTest, WindowIsAFixedCentredFrameAroundItsClientArea) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FZalvo"));
    EXPECT_EQ(window->objectName(), QStringLiteral("FZalvo"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(640, 164));
    EXPECT_EQ(window->height(), window->menuBar()->height() + 164);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const QPoint offCentre =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    // Leaves room for rounding when odd sizes are halved: one pixel off in both directions gives 1
    // + 1 = 2, which still passes.
    EXPECT_LE(offCentre.manhattanLength(), 2);
}

// Commands whose window has not joined the program yet are shown but cannot be used.
TEST(MainWindowOfTheProgram, CommandsAreEnabledExactlyWhenTheirWindowHasJoined) {
    CopyKeeper keeper;
    // The editing command reloads Movimientos.DATA before it opens its window: give it one to read.
    QTemporaryDir folder;
    const QString previousFolder = QDir::currentPath();
    // The folder is switched before the table is saved, so that the movements file is written to
    // the temporary folder, where the editing command later reads it.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    {
        TMemTable movements("TablaMovimientos");
        reloadMovements(movements, DataFiles::Movements);
        SaveTextFile(movements, DataFiles::Movements, keeper);
    }

    QStringList opened;
    WindowRegistry registry([&](QWidget& shown) { opened << shown.objectName(); });
    registerProgramWindows(registry, keeper);
    TFZalvo window(registry);
    registry.createAll(&window);

    // The windows join in the program's creation order.
    const QStringList creationOrder{QStringLiteral("FAcercaDe"),          QStringLiteral("IngresoProductos"),
                                    QStringLiteral("VentaProducto"),      QStringLiteral("Gastos"),
                                    QStringLiteral("InformeMovimientos"), QStringLiteral("InformeMovi"),
                                    QStringLiteral("InformeIng"),         QStringLiteral("InformeIngresos"),
                                    QStringLiteral("InformeGas"),         QStringLiteral("InformeGastos"),
                                    QStringLiteral("GraficoIngresos"),    QStringLiteral("GraficoGastos"),
                                    QStringLiteral("GraficoProductos"),   QStringLiteral("OIngresos"),
                                    QStringLiteral("Modificar"),          QStringLiteral("InformeProd"),
                                    QStringLiteral("InformeProductos")};
    // Place must grow strictly, so the registry may hold a part of the list but not in another
    // order. FAcercaDe, Gastos and Modificar give 0, 3 and 14 and pass. An unknown name gives -1
    // and a repeated one the same place again; both fail.
    qsizetype previous = -1;
    for (const QString& name : registry.objectNames()) {
        const qsizetype place = creationOrder.indexOf(name);
        EXPECT_GT(place, previous) << name.toStdString();
        previous = place;
    }
    // With an empty registry the comparisons below would hold for disabled commands without
    // showing anything. Requiring one known window makes sure the enabled side is tested too.
    ASSERT_TRUE(registry.contains(QStringLiteral("FAcercaDe")));

    const std::vector<std::pair<const char*, const char*>> items{
        {"OpcionIngresoProductos", "IngresoProductos"},
        {"OpcionVentaProductos", "VentaProducto"},
        {"OpcionOtrosIngresos", "OIngresos"},
        {"Gastos2", "Gastos"},
        {"ModificarApuntes1", "Modificar"},
        {"Movimientosentrefechas1", "InformeMovi"},
        {"Ingresosentrefechas1", "InformeIng"},
        {"Gastosentrefechas2", "InformeGas"},
        {"ProductosenunAo2", "InformeProd"},
        {"Ingresos2", "GraficoIngresos"},
        {"IngresoporProductos1", "GraficoProductos"},
        {"Gastos3", "GraficoGastos"},
        {"Acercade1", "FAcercaDe"},
        {"BotonVentaProducto", "VentaProducto"},
        {"BotonInformeGastos", "InformeGas"},
        {"BotonGraficoGastos", "GraficoGastos"}};
    // Enabled state and membership are compared as equals, so a command that is enabled without
    // its window fails just like one that stays disabled although its window has joined.
    for (const auto& [item, windowName] : items)
        EXPECT_EQ(window.findChild<QAction*>(QString::fromLatin1(item))->isEnabled(),
                  registry.contains(QString::fromLatin1(windowName)))
            << item;
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"BotonGastos", "Gastos"}, {"BotonModificar", "Modificar"}, {"BotonAcercaDe", "FAcercaDe"}};
    for (const auto& [button, windowName] : buttons)
        EXPECT_EQ(window.findChild<QToolButton*>(QString::fromLatin1(button))->isEnabled(),
                  registry.contains(QString::fromLatin1(windowName)))
            << button;
    // Help and exit need no window from the registry, so they must be usable whatever has joined.
    for (const char* always : {"Ayuda1", "Salir1"})
        EXPECT_TRUE(window.findChild<QAction*>(QString::fromLatin1(always))->isEnabled()) << always;

    // A command without its window opens nothing; one with it opens that window.
    for (const auto& [item, windowName] : items)
        window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    for (const QString& name : opened)
        EXPECT_TRUE(registry.contains(name)) << name.toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("FAcercaDe")));
    // Done before the locals are destroyed, so the process has left the temporary folder when that
    // is deleted.
    QDir::setCurrent(previousFolder);
}

} // namespace
