#pragma once

// What the entry window tests share: the movement and product files as the program saves them, and
// fixtures that drive real windows offscreen in an empty working folder of their own.

#include "app/ProgramWindows.h"
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/KeptCopies.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/MaskedEdit.h"
#include "widgets/Question.h"
#include "widgets/TDBGrid.h"
#include "widgets/TDBNavigator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/common/DataFileHeaders.h"
#include <vector>

namespace entry_testing {

inline const std::string& header = data_file_headers::movements;

inline const std::string& productHeader = data_file_headers::products;

// A saved file with these record lines: every line but the last ends with a comma.
inline std::string savedFile(const std::string& head, const std::vector<std::string>& records) {
    std::string bytes = head;
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes += records[i] + (i + 1 < records.size() ? ",\r\n" : "\r\n");
    return bytes;
}
inline std::string movementFile(const std::vector<std::string>& records) {
    return savedFile(header, records);
}
inline std::string productFile(const std::vector<std::string>& records) {
    return savedFile(productHeader, records);
}

inline const std::string intake = R"("01/01/2024","I","Patatas","10","4","0","8")";
inline const std::string expense = R"("02/01/2024","G","Abono","0","0","0","30")";
inline const std::string income = R"("03/01/2024","O","Paja","0","0","0","12")";
// Its date cannot be read: a file holding it loads only in part.
inline const std::string unreadable = R"("31/02/2024","G","Roto","0","0","0","1")";

// Each test works in an empty folder of its own, answers the message boxes and the questions.
class EntryWindows : public ::testing::Test {
protected:
    // A window opened by its command, filled in so that its button would change a data file.
    struct SavingEntry {
        const char* command;
        const char* window;
        std::function<void(QWidget&)> fillIn;
        const char* button;
    };

    // The four windows that append one movement.
    static std::vector<SavingEntry> appendingEntries() {
        return {
            {"Gastos2", "Gastos", [](QWidget& w) { typeNumber(w, "Precio", "3"); }, "Button1"},
            {"OpcionOtrosIngresos", "OIngresos", [](QWidget& w) { typeNumber(w, "Precio", "3"); }, "Button1"},
            {"OpcionIngresoProductos", "IngresoProductos", [](QWidget& w) { typeNumber(w, "Unidades", "3"); },
             "BotonAceptar"},
            {"OpcionVentaProductos", "VentaProducto",
             [](QWidget& w) {
                 typeNumber(w, "Unidades", "1");
                 typeNumber(w, "Precio", "2");
             },
             "BotonAceptar"},
        };
    }

    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();
    CopyKeeper keeper; // the windows' saves go through it, as through the session's
    MessageRecorder messages;
    QuestionAnswerer previousAnswerer =
        replaceQuestionAnswerer([this](const QString& question) { return questions << question, false; });
    QStringList questions;

    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(folder.path())); }
    void TearDown() override {
        replaceQuestionAnswerer(previousAnswerer);
        QDir::setCurrent(previousFolder);
    }

    static void write(const char* name, const std::string& bytes) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string read(const char* name) {
        QFile file(QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no file)");
    }
    // The names in the working folder, hidden ones included: a failed save must leave no temporary file.
    QStringList filesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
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
    static void typeText(QWidget& window, const char* edit, const QString& text) {
        auto* line = child<QLineEdit>(window, edit);
        line->setFocus();
        line->selectAll();
        type(line, text);
    }
    // A click on a row of a grid, as the user picks a movement or a product.
    static void clickRow(QWidget& window, const char* grid, int row, int column = 0) {
        auto* view = child<TDBGrid>(window, grid);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, column)).center());
    }
    // What a grid shows in one column, top to bottom.
    static QStringList column(QWidget& window, const char* grid, int columnIndex = 0) {
        const auto* model = child<TDBGrid>(window, grid)->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row, columnIndex)).toString();
        return texts;
    }
    // A product inserted with the catalogue's navigator, typed into the grid and posted.
    static void insertProduct(QWidget& window, const QString& name, const QString& unit) {
        auto* navigator = child<TDBNavigator>(window, "DBNavigator1");
        auto* catalogue = child<TDBGrid>(window, "DBGrid1");
        QTest::mouseClick(navigator->button(nbInsert), Qt::LeftButton);
        // The grid keeps the column it was in: the user clicks the new row's name first.
        const QModelIndex name0 = catalogue->model()->index(catalogue->currentIndex().row(), 0);
        QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {}, catalogue->visualRect(name0).center());
        QApplication::processEvents();
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(cell && catalogue->isAncestorOf(cell)) << "no cell editor open";
        type(cell, name);
        QTest::keyClick(cell, Qt::Key_Tab);
        QApplication::processEvents();
        type(QApplication::focusWidget(), unit);
        QTest::mouseClick(navigator->button(nbPost), Qt::LeftButton);
    }
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const Message& message : messages.messages)
            texts.push_back((message.kind == MessageKind::Error ? "error: " : "ok: ") +
                            message.text.toStdString());
        return texts;
    }
};

// The whole program as start-up builds it: every window created in the registry's order, opened by the
// main window's commands (shown without a nested loop, so the test goes on driving it).
class ProgramRun : public EntryWindows {
protected:
    QStringList opened;
    WindowRegistry registry{[this](QWidget& shown) {
        opened << shown.objectName();
        open(shown);
    }};
    std::unique_ptr<TFZalvo> mainWindow;

    void SetUp() override {
        EntryWindows::SetUp();
        beforeStartUp();
        startProgram();
    }
    // The files that start-up finds (the catalogue is loaded then).
    virtual void beforeStartUp() {}
    // Start-up runs every creation step; what it showed is forgotten.
    void startProgram() {
        registerProgramWindows(registry, keeper);
        mainWindow = std::make_unique<TFZalvo>(registry);
        registry.createAll(mainWindow.get());
        startUpMessages = shown();
        messages.messages.clear();
    }
    std::vector<std::string> startUpMessages;
    QWidget& window(const char* objectName) {
        QWidget* found = registry.window(QString::fromLatin1(objectName));
        if (!found)
            throw std::runtime_error(std::string("no window ") + objectName);
        return *found;
    }
    void command(const char* action) {
        auto* item = mainWindow->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
};

} // namespace entry_testing
