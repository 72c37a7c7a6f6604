/*
 * Drives the whole fiscal books window, mostly by simulated keys, and checks both what it shows
 * and the files it leaves behind. Each test begins with a folder that holds the farm year's
 * movements alone, with no holder and no details, and the window open on it. The helpers choose a
 * quarter, type into grid cells and save rows; a quarter must be shown before its cells are used.
 * When a test rewrites the movements on disk, it calls refresh so that the window takes them up.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "fiscal/ui/FiscalBooksWindow.h"
#include "tests/data/TempFolder.h"
#include "tests/widgets/MessageRecorder.h"

namespace fs = std::filesystem;

namespace {

// Positions in the grid, counting on from 5: Name is 6 and Withholding is 11. They must follow the
// grid's own column order, as cells are reached by these numbers.
enum Column { TaxId = 5, Name, Invoice, Concept, Compensation, VatRate, Withholding };

std::string fixture(const std::string& name) {
    return readBytes((fs::path(ZALVO_FISCAL_FIXTURES) / "farm-year" / name).string());
}

// The window on a folder holding the farm year's movements, driven from the keyboard.
class FiscalWindow : public ::testing::Test {
protected:
    TempFolder folder;
    MessageRecorder messages;
    CopyKeeper keeper;
    // Last of the members, so it is destroyed first, while the folder and the keeper still exist.
    std::unique_ptr<FiscalBooksWindow> window;

    void SetUp() override {
        writeBytes(folder.file(DataFiles::Movements), fixture("Movimientos.DATA"));
        window = std::make_unique<FiscalBooksWindow>(folder.path(), keeper);
        window->show();
        // typeInCell finds the editor through the focus, and Qt reports a focus widget only for
        // the active window.
        QApplication::setActiveWindow(window.get());
    }
    template <typename Control> Control* child(const char* name) {
        auto* control = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void press(const char* buttonName) { QTest::keyClick(child<QAbstractButton>(buttonName), Qt::Key_Space); }
    void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    void showQuarter(int year, int quarter) {
        child<QTabWidget>("Paginas")->setCurrentIndex(1);
        auto* yearEdit = child<QSpinBox>("EditAnio");
        QTest::keyClick(yearEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(yearEdit, QString::number(year));
        auto* quarterBox = child<QComboBox>("ComboTrimestre");
        QTest::keyClick(quarterBox, Qt::Key_Home);
        for (int i = 1; i < quarter; ++i)
            QTest::keyClick(quarterBox, Qt::Key_Down);
    }
    // Types into a grid cell as a user does: F2 opens its editor, Return ends it.
    void typeInCell(int row, int column, const QString& text) {
        auto* grid = child<QTableWidget>("RejillaApuntes");
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor exists only while the cell is being edited, so it is taken from the focus. If
        // F2 opened none, the cast gives null and the helper stops before typing anywhere else.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no cell editor at " << row << "," << column;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void saveRow(int row) {
        auto* grid = child<QTableWidget>("RejillaApuntes");
        // The row saved is the one with the current cell, so it has to be set before Ctrl+S.
        grid->setCurrentCell(row, TaxId);
        QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    }
    QString cell(int row, int column) {
        return child<QTableWidget>("RejillaApuntes")->item(row, column)->text();
    }
};

TEST_F(FiscalWindow, TheFarmYearEnteredInTheWindowGivesTheSameFilesAsTheCommands) {
    typeInto(child<QLineEdit>("EditNif"), QStringLiteral("12345678Z"));
    typeInto(child<QLineEdit>("EditNombre"), QStringLiteral("GARCIA LOPEZ, JUAN"));
    press("BotonGuardarTitular");

    showQuarter(2025, 1);
    ASSERT_EQ(child<QTableWidget>("RejillaApuntes")->rowCount(), 3);
    typeInCell(0, TaxId, QStringLiteral("B12345674"));
    typeInCell(0, Name, QStringLiteral("COOPERATIVA DEL CAMPO"));
    typeInCell(0, Invoice, QStringLiteral("A/17"));
    typeInCell(0, Compensation, QStringLiteral("12"));
    typeInCell(0, Withholding, QStringLiteral("2"));
    saveRow(0);
    typeInCell(1, TaxId, QStringLiteral("Q2826000H"));
    typeInCell(1, Name, QStringLiteral("FEGA"));
    typeInCell(1, Concept, QStringLiteral("I03"));
    saveRow(1);
    typeInCell(2, TaxId, QStringLiteral("A58818501"));
    typeInCell(2, Name, QStringLiteral("ESTACION DE SERVICIO"));
    typeInCell(2, Invoice, QStringLiteral("F-1"));
    typeInCell(2, VatRate, QStringLiteral("21"));
    saveRow(2);

    showQuarter(2025, 2);
    // The later sale and expense are offered what their descriptions were given.
    EXPECT_EQ(cell(0, TaxId), QStringLiteral("B12345674"));
    EXPECT_EQ(cell(1, VatRate), QStringLiteral("21"));
    // Only the invoice is typed, as it isn't carried over; saving the row stores the offered
    // values with it. The comparison with the fixture at the end covers both.
    typeInCell(0, Invoice, QStringLiteral("A/40"));
    saveRow(0);
    typeInCell(1, Invoice, QStringLiteral("F-2"));
    saveRow(1);

    for (const Message& message : messages.messages)
        EXPECT_EQ(message.kind, MessageKind::Information) << message.text.toStdString();
    // Byte for byte, so record order and line ends count too. The movements must come out as they
    // went in: the details are kept beside them, not in them.
    EXPECT_EQ(readBytes(folder.file(DataFiles::Holder)), fixture("Titular.DATA"));
    EXPECT_EQ(readBytes(folder.file(DataFiles::FiscalDetails)), fixture("Fiscal.DATA"));
    EXPECT_EQ(readBytes(folder.file(DataFiles::Movements)), fixture("Movimientos.DATA"));
}

TEST_F(FiscalWindow, AWrongEntryIsShownAndKeepsNothingAndAnOrphanIsTiedAgainOrRemoved) {
    showQuarter(2025, 1);
    typeInCell(2, TaxId, QStringLiteral("A58818502"));
    saveRow(2);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_NE(messages.messages[0].text.indexOf(QStringLiteral("A58818502")), -1);
    // The folder started without this file, so its presence would mean that the refused row had
    // been written.
    EXPECT_FALSE(fs::exists(folder.file(DataFiles::FiscalDetails)));

    typeInCell(2, TaxId, QStringLiteral("A58818501"));
    saveRow(2);
    EXPECT_EQ(cell(2, TaxId), QStringLiteral("A58818501"));
    std::string movements = readBytes(folder.file(DataFiles::Movements));
    // Five bytes, the three digits and their quotes. The amount is part of the key that ties a
    // detail to its movement, so the detail saved for 121 now matches none and becomes an orphan.
    movements.replace(movements.find("\"121\""), 5, "\"122\"");
    writeBytes(folder.file(DataFiles::Movements), movements);
    window->refresh();
    auto* orphans = child<QListWidget>("ListaHuerfanos");
    ASSERT_EQ(orphans->count(), 1);
    EXPECT_EQ(orphans->item(0)->text(), QStringLiteral("25/03/2025 G Gasoil 121, NIF A58818501"));
    EXPECT_EQ(cell(2, TaxId), QStringLiteral(""));

    // Put back on the movement it described, now of 122,00.
    orphans->setCurrentRow(0);
    // The button joins the two current choices, the orphan in the list and the row in the grid, so
    // both are set before it is pressed.
    child<QTableWidget>("RejillaApuntes")->setCurrentCell(2, TaxId);
    press("BotonPonerHuerfano");
    EXPECT_EQ(orphans->count(), 0);
    EXPECT_EQ(cell(2, TaxId), QStringLiteral("A58818501"));
    // The key on disk has to take the new amount, or the detail would be an orphan again at the
    // next refresh.
    EXPECT_NE(readBytes(folder.file(DataFiles::FiscalDetails)).find("\"122\",\"1\",\"A58818501\""),
              std::string::npos);

    // The same break once more, this time to remove the orphan instead of tying it.
    movements = readBytes(folder.file(DataFiles::Movements));
    movements.replace(movements.find("\"122\""), 5, "\"123\"");
    writeBytes(folder.file(DataFiles::Movements), movements);
    window->refresh();
    ASSERT_EQ(orphans->count(), 1);
    orphans->setCurrentRow(0);
    press("BotonBorrarHuerfano");
    EXPECT_EQ(orphans->count(), 0);
    EXPECT_EQ(readBytes(folder.file(DataFiles::FiscalDetails)).find("A58818501"), std::string::npos);
}

// An undated expense falls in no quarter: the summary says so instead of leaving it out silently.
TEST_F(FiscalWindow, AnUndatedExpenseIsCountedInTheSummary) {
    // A movement has seven fields. Six follow the leading comma here, so the first one, the date,
    // is empty.
    writeBytes(folder.file(DataFiles::Movements),
               readBytes(folder.file(DataFiles::Movements)) + ",\"G\",\"Luz\",\"0\",\"0\",\"0\",\"30\"\r\n");
    window->refresh();
    showQuarter(2025, 1);
    // Only the end of the text is compared; the number of entries without NIF that comes before it
    // is left out.
    EXPECT_TRUE(child<QLabel>("EtiquetaFaltan")
                    ->text()
                    .endsWith(QStringLiteral(" sin NIF. 1 venta, ingreso o gasto no tiene fecha y no sale en "
                                             "ningún trimestre: póngasela en Modificar Apuntes.")))
        << child<QLabel>("EtiquetaFaltan")->text().toStdString();
}

} // namespace
