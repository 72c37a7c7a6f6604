#include "app/ProgramWindows.h"
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/ui/UGastos.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "entries/ui/UnidadVentaProducto.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/MaskedEdit.h"
#include "widgets/Question.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDBNavigator.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string header = "\"@@FILE VERSION@@\",\"200\"\r\n"
                           "\"@@TABLEDEF START@@\"\r\n"
                           "\"FECHA=Date,0,\"\"FECHA\"\",\"\"\"\",10\"\r\n"
                           "\"TIPO=String,2,\"\"TIPO\"\",\"\"\"\",2\"\r\n"
                           "\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40\"\r\n"
                           "\"PESO=Float,0,\"\"PESO\"\",\"\"\"\",10\"\r\n"
                           "\"VENDIDO=Float,0,\"\"VENDIDO\"\",\"\"\"\",10\"\r\n"
                           "\"PRECIOUNI=Float,0,\"\"PRECIOUNI\"\",\"\"\"\",10\"\r\n"
                           "\"PRECIOTOT=Float,0,\"\"PRECIOTOT\"\",\"\"\"\",10\"\r\n"
                           "\"@@TABLEDEF END@@\"\r\n"
                           "\"FECHA\",\"TIPO\",\"DESC\",\"PESO\",\"VENDIDO\",\"PRECIOUNI\",\"PRECIOTOT\",\r\n";

const std::string productHeader = "\"@@FILE VERSION@@\",\"200\"\r\n"
                                  "\"@@TABLEDEF START@@\"\r\n"
                                  "\"NOMBRE=String,40,\"\"NOMBRE\"\",\"\"\"\",40\"\r\n"
                                  "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n"
                                  "\"@@TABLEDEF END@@\"\r\n"
                                  "\"NOMBRE\",\"TIPO\",\r\n";

std::string movementFile(const std::vector<std::string>& records) {
    std::string bytes = header;
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes += records[i] + (i + 1 < records.size() ? ",\r\n" : "\r\n");
    return bytes;
}

const std::string intake = "\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"4\",\"0\",\"8\"";
const std::string expense = "\"02/01/2024\",\"G\",\"Abono\",\"0\",\"0\",\"0\",\"30\"";
const std::string income = "\"03/01/2024\",\"O\",\"Paja\",\"0\",\"0\",\"0\",\"12\"";
// Its date cannot be read: a file holding it loads only in part.
const std::string unreadable = "\"31/02/2024\",\"G\",\"Roto\",\"0\",\"0\",\"0\",\"1\"";

// Each test works in an empty folder of its own, answers the message boxes and the questions.
class EntryWindows : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();
    MessageRecorder messages;
    QuestionAnswerer previousAnswerer =
        replaceQuestionAnswerer([this](const QString& question) { return questions << question, false; });
    QStringList questions;

    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(folder.path())); }
    void TearDown() override {
        replaceQuestionAnswerer(previousAnswerer);
        QDir::setCurrent(previousFolder);
    }

    void write(const char* name, const std::string& bytes) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string read(const char* name) {
        QFile file(QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no file)");
    }

    // Shown and made the active window, as opening it does, so the edits take the focus.
    static void open(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    template <class T> static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& window, const char* button) {
        QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
    }
    // Types as the keyboard does: ASCII by key code, other letters as text.
    static void type(QWidget* widget, const QString& text) {
        widget->setFocus();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void typeDate(QWidget& window, const char* digits) {
        auto* date = child<MaskedEdit>(window, "Fecha");
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClicks(date, QString::fromLatin1(digits));
    }
    static void typeNumber(QWidget& window, const char* edit, const char* text) {
        auto* number = child<TCurrencyEdit>(window, edit);
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QString::fromLatin1(text));
    }
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const Message& message : messages.messages)
            texts.push_back((message.kind == MessageKind::Error ? "error: " : "ok: ") + message.text.toStdString());
        return texts;
    }
};

TEST_F(EntryWindows, ExpenseTypedAndAcceptedCreatesTheMovementFile) {
    TGastos window;
    window.FormCreate();
    open(window);
    typeDate(window, "05032001");
    type(child<QLineEdit>(window, "Descripcion"), QStringLiteral("Gasóleo €"));
    typeNumber(window, "Precio", "35,75");
    click(window, "Button1");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"05/03/2001\",\"G\",\"Gas\xF3leo \x80\",\"0\",\"0\",\"0\",\"35.75\""}));
}

TEST_F(EntryWindows, InvalidDateIsShownAndNothingIsSaved) {
    TGastos window;
    window.FormCreate();
    open(window);
    typeDate(window, "31022024");
    click(window, "Button1");

    EXPECT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), "(no file)");
    // Corrected, the same opening records exactly one movement: the failed one left no trace.
    typeDate(window, "29022024");
    click(window, "Button1");
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({"\"29/02/2024\",\"G\",\"\",\"0\",\"0\",\"0\",\"0\""}));
}

TEST_F(EntryWindows, PartlyReadMovementFileIsShownAndNeverSavedOver) {
    const std::string partly = movementFile({intake, unreadable, expense});
    write("Movimientos.DATA", partly);
    TGastos window;
    window.FormCreate();
    open(window); // the reload on opening meets the unreadable record
    ASSERT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    click(window, "Button1");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[1].text.startsWith(
        QStringLiteral("El archivo Movimientos.DATA no se pudo leer entero. No se ha guardado nada")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), partly);
}

TEST_F(EntryWindows, IntakeOfAProductFromTheCatalogueAppliedInTheEditor) {
    write("Productos.DATA", productHeader + "\"Trigo\",\"K\"\r\n");
    TIngresoProductos window;
    window.FormCreate();
    open(window);
    EXPECT_EQ(window.size(), TIngresoProductos::compactSize - QSize(8, 30));

    click(window, "BotonNuevoProducto");
    EXPECT_EQ(window.size(), TIngresoProductos::wideSize - QSize(8, 30));
    EXPECT_FALSE(child<TDBGrid>(window, "Producto")->isEnabled());
    // A product added in the catalogue grid, and one inserted and left empty that is not saved.
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    auto* catalogue = child<TDBGrid>(window, "DBGrid1");
    navigator->BtnClick(nbInsert);
    catalogue->setFocus();
    QApplication::processEvents();
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(cell && catalogue->isAncestorOf(cell)) << "no cell editor open";
    type(cell, QStringLiteral("avena"));
    QTest::keyClick(cell, Qt::Key_Tab);
    QApplication::processEvents();
    type(QApplication::focusWidget(), QStringLiteral("U"));
    navigator->BtnClick(nbPost);
    navigator->BtnClick(nbInsert);
    click(window, "BotonAplicarProducto");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(read("Productos.DATA"), productHeader + "\"Trigo\",\"K\",\r\n\"avena\",\"U\"\r\n");
    EXPECT_EQ(window.size(), TIngresoProductos::compactSize - QSize(8, 30));
    auto* list = child<TDBGrid>(window, "Producto");
    ASSERT_TRUE(list->isEnabled());

    // The list is in name order ignoring case: avena, Trigo. A click on Trigo names its unit.
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("(Unidades/Kg.):"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(child<QLabel>(window, "TipoUnidad")->text(), QStringLiteral("Kilógramos:"));
    typeDate(window, "05032001");
    typeNumber(window, "Unidades", "1500");
    click(window, "BotonAceptar");

    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({"\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"0\",\"0\",\"0\""}));
}

TEST_F(EntryWindows, SaleBeyondTheStockIsRefusedWithTheOkBoxAndExactlyWhatIsLeftIsSold) {
    write("Movimientos.DATA", movementFile({intake, expense}));
    TVentaProducto window;
    window.FormCreate();
    open(window);
    typeDate(window, "05012024");
    typeNumber(window, "Unidades", "6,001");
    typeNumber(window, "Precio", "2,5");
    click(window, "BotonAceptar");

    EXPECT_EQ(shown(), std::vector<std::string>{"ok: La cantidad vendida sobrepasa la existente."});
    EXPECT_EQ(messages.messages.at(0).title, QStringLiteral("Zalvo"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense}));

    typeNumber(window, "Unidades", "6");
    click(window, "BotonAceptar");
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"),
              movementFile({"\"01/01/2024\",\"I\",\"Patatas\",\"10\",\"10\",\"0\",\"23\"", expense,
                            "\"05/01/2024\",\"V\",\"Patatas\",\"0\",\"6\",\"2.5\",\"15\""}));
}

// The editing window as the main window opens it: its command reloads the table first.
class EditingCommand : public EntryWindows {
protected:
    QStringList opened;
    WindowRegistry registry{[this](QWidget& shown) {
        opened << shown.objectName();
        open(shown);
    }};
    std::unique_ptr<TFZalvo> mainWindow;

    void SetUp() override {
        EntryWindows::SetUp();
        registerProgramWindows(registry);
        mainWindow = std::make_unique<TFZalvo>(registry);
        registry.createAll(mainWindow.get());
        messages.messages.clear();
    }
    void command() { mainWindow->findChild<QAction*>(QStringLiteral("ModificarApuntes1"))->trigger(); }
};

TEST_F(EditingCommand, DeletesWithoutAskingAndWritesTheTableBack) {
    write("Movimientos.DATA", movementFile({intake, expense, income}));
    command();
    ASSERT_EQ(opened, QStringList{QStringLiteral("Modificar")});
    QWidget& window = *Modificar;
    auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
    navigator->BtnClick(nbNext);
    QTest::mouseClick(navigator->button(nbDelete), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{});
    const auto* grid = child<TDBGrid>(window, "Lista");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable); // TIPO
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);  // DESC
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, expense, income}));

    click(window, "BotonAceptar");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), movementFile({intake, income}));
}

TEST_F(EditingCommand, NoFileIsReportedAndTheWindowStaysClosed) {
    EXPECT_THROW(command(), std::exception); // in the program the top-level handler shows it
    EXPECT_EQ(opened, QStringList{});
    EXPECT_EQ(read("Movimientos.DATA"), "(no file)");
}

TEST_F(EditingCommand, PartlyReadFileIsReportedFirstAndThenRefusedOnAceptar) {
    const std::string partly = movementFile({intake, unreadable, expense});
    write("Movimientos.DATA", partly);
    command();
    EXPECT_EQ(shown(), std::vector<std::string>{"error: '31/02/2024' no es una fecha válida"});
    ASSERT_EQ(opened, QStringList{QStringLiteral("Modificar")});
    EXPECT_EQ(child<TDBGrid>(*Modificar, "Lista")->model()->rowCount(), 1);

    click(*Modificar, "BotonAceptar");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[1].text.contains(QStringLiteral("no se pudo leer entero")));
    EXPECT_TRUE(Modificar->isVisible());
    EXPECT_EQ(read("Movimientos.DATA"), partly);
}

} // namespace
