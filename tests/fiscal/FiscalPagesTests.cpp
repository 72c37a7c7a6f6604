// The quarter, book and result pages of "Libros fiscales", driven offscreen on the farm year's files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "fiscal/ui/BookPage.h"
#include "fiscal/ui/FiscalBooksWindow.h"
#include "fiscal/ui/QuarterPage.h"
#include "fiscal/ui/ResultPage.h"
#include "tests/data/TempFolder.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/Question.h"

namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) {
    return readBytes((fs::path(ZALVO_FISCAL_FIXTURES) / "farm-year" / name).string());
}

// The farm year with its holder and details: in 1T a 500,00 sale with 12 % compensation and 2 %
// withheld, a 2.000,00 subsidy and a 121,00 expense; in 2T a 300,00 sale with the same compensation and
// withholding, and a 60,50 expense.
class FiscalPages : public ::testing::Test {
protected:
    TempFolder folder;
    MessageRecorder messages;

    // Works on copies, so that a test may change or delete the files without touching the fixtures
    // the other tests start from.
    void SetUp() override {
        for (const char* name : {DataFiles::Movements, DataFiles::Holder, DataFiles::FiscalDetails})
            writeBytes(folder.file(name), fixture(name));
    }
    template <typename Control> static Control* child(QWidget& page, const char* name) {
        auto* control = page.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Ctrl+A makes the typed year replace the old one, and Return commits it. Home goes to the
    // first entry of the list, so the quarter takes quarter - 1 presses of Down: none for 1, three
    // for 4.
    static void choose(QWidget& page, const char* yearName, int year, const char* quarterName, int quarter) {
        auto* yearEdit = child<QSpinBox>(page, yearName);
        yearEdit->setFocus();
        QTest::keyClick(yearEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(yearEdit, QString::number(year));
        QTest::keyClick(yearEdit, Qt::Key_Return);
        auto* quarterBox = child<QComboBox>(page, quarterName);
        QTest::keyClick(quarterBox, Qt::Key_Home);
        for (int i = 1; i < quarter; ++i)
            QTest::keyClick(quarterBox, Qt::Key_Down);
    }
    // An expense of 4.000,00 on 02/03/2025 with no NIF: movement 7, which the books refuse.
    void addExpenseWithoutNif() {
        std::string movements = fixture(DataFiles::Movements);
        // Records are separated by a comma and CRLF, while the last ends in CRLF alone. Those two
        // bytes are cut off below and written again after a comma, which only works if the file
        // ends as expected here.
        ASSERT_TRUE(movements.ends_with("\"60.5\"\r\n"));
        movements.resize(movements.size() - 2);
        movements += ",\r\n\"02/03/2025\",\"G\",\"Tractor usado\",\"0\",\"0\",\"0\",\"4000\"\r\n";
        writeBytes(folder.file(DataFiles::Movements), movements);
    }
    // Takes every recorded message whatever its kind, so an empty result means that no message at
    // all was recorded.
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const Message& message : messages.messages)
            texts.push_back(message.text.toStdString());
        return texts;
    }
};

TEST_F(FiscalPages, TheQuarterPageShowsTheBoxesOfTheChosenQuarter) {
    struct Case {
        int quarter;
        bool holder;
        std::vector<const char*> lines;
    };
    // Box [08] for 1T is 500 + 60 of compensation + 2.000 = 2.560, and the 121,00 expense doesn't
    // lower it. 2 % of that is 51,20, and less the 10,00 withheld it leaves 41,20.
    const Case cases[] = {
        {1,
         true,
         {"[08] Volumen de ingresos del trimestre: 2.560,00",
          "[09] 2 % del importe de la casilla [08]: 51,20", ": 10,00",
          "[11] Pago fraccionado previo del trimestre: 41,20"}},
        // Its own quarter only: the 300,00 sale and its 36,00 of compensation, 6,00 withheld.
        {2,
         true,
         {"[08] Volumen de ingresos del trimestre: 336,00", "[09] 2 % del importe de la casilla [08]: 6,72",
          "[10] A deducir: retenciones e ingresos a cuenta soportados del trimestre: 6,00",
          "[11] Pago fraccionado previo del trimestre: 0,72"}},
        // Without a holder there is no farming activity to compute boxes for: the page says so.
        {1, false, {"no es agrícola"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quarter " + std::to_string(c.quarter) + (c.holder ? "" : " without holder"));
        // The deleted holder isn't put back, so the case without one has to stay last in the
        // table.
        if (!c.holder)
            fs::remove(folder.file(DataFiles::Holder));
        // A new page for each case, built after the holder was removed, so no page carries over
        // what it read for the case before.
        QuarterPage page(folder.path().string());
        page.show();
        choose(page, "EditAnioCasillas", 2025, "ComboTrimestreCasillas", c.quarter);
        const std::string shown = child<QLabel>(page, "EtiquetaCasillas")->text().toStdString();
        for (const char* line : c.lines)
            EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FiscalPages, TheBookPageWritesWhereAskedAndAsksBeforeReplacing) {
    const fs::path chosen = folder.path() / "para la gestoria.xlsx";
    QString suggested;
    // The callback stands in for the dialog that asks where to save: it notes the name offered and
    // answers with `chosen`. It captures both by reference, so they are declared before the page.
    BookPage page(folder.path().string(), nullptr, [&](const QString& offered) {
        suggested = offered;
        return QString::fromStdString(chosen.string());
    });
    page.show();
    choose(page, "EditAnioLibro", 2025, "ComboHastaLibro", 2);
    QTest::keyClick(child<QAbstractButton>(page, "BotonEscribirLibro"), Qt::Key_Space);
    ASSERT_TRUE(errors().empty()) << errors().front();
    // The offered name is built from the year, the holder's NIF and the holder's name; the file is
    // written under the chosen name all the same.
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/202512345678ZDGARCIA LOPEZ, JUAN.xlsx")))
        << suggested.toStdString();
    const std::string book = readBytes(chosen.string());
    EXPECT_TRUE(book.starts_with("PK")) << "a workbook is a zip";
    EXPECT_NE(child<QLabel>(page, "EtiquetaLibroEscrito")->text().indexOf(QStringLiteral("para la gestoria")),
              -1);

    // An existing file is replaced only when the farmer says so.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        writeBytes(chosen.string(), "earlier");
        int asked = 0;
        // Answers the question without a dialog and counts it. The previous answerer is put back
        // before the checks, because this one refers to `asked`, which ends with the pass.
        const QuestionAnswerer previous = replaceQuestionAnswerer([&](const QString&) {
            ++asked;
            return replace;
        });
        QTest::keyClick(child<QAbstractButton>(page, "BotonEscribirLibro"), Qt::Key_Space);
        replaceQuestionAnswerer(previous);
        EXPECT_EQ(asked, 1);
        // Saying yes must give the same bytes as the first book: writing the same data again may
        // not change the file.
        EXPECT_EQ(readBytes(chosen.string()), replace ? book : "earlier");
    }
}

TEST_F(FiscalPages, TheBookPageNeverWritesOverADataFileNorARefusedBook) {
    const std::string movements = readBytes(folder.file(DataFiles::Movements));
    BookPage overData(folder.path().string(), nullptr, [&](const QString&) {
        return QString::fromStdString(folder.file(DataFiles::Movements));
    });
    choose(overData, "EditAnioLibro", 2025, "ComboHastaLibro", 4);
    // Questions are answered yes, so the data file has to survive because the page refuses it as a
    // target, not because the user declined.
    const QuestionAnswerer previous = replaceQuestionAnswerer([](const QString&) { return true; });
    QTest::keyClick(child<QAbstractButton>(overData, "BotonEscribirLibro"), Qt::Key_Space);
    replaceQuestionAnswerer(previous);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(readBytes(folder.file(DataFiles::Movements)), movements);

    // A refused book lists the movement to mend and asks nothing: no file is chosen, none written.
    messages.messages.clear();
    // An ASSERT inside the helper ends only the helper; this wrapper stops the test too, before it
    // goes on with files that lack movement 7.
    ASSERT_NO_FATAL_FAILURE(addExpenseWithoutNif());
    bool asked = false;
    BookPage refused(folder.path().string(), nullptr, [&](const QString&) {
        asked = true;
        return QString::fromStdString((folder.path() / "libro.xlsx").string());
    });
    choose(refused, "EditAnioLibro", 2025, "ComboHastaLibro", 4);
    QTest::keyClick(child<QAbstractButton>(refused, "BotonEscribirLibro"), Qt::Key_Space);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("N 7, 02/03/2025, Tractor usado"), std::string::npos) << errors()[0];
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(folder.path() / "libro.xlsx"));
}

TEST_F(FiscalPages, TheResultPageListsTenYearsAndDrawsThem) {
    ResultPage page(folder.path().string());
    page.show();
    auto* lastYear = child<QSpinBox>(page, "EditUltimoAnio");
    lastYear->setValue(2025);
    auto* table = child<QTableWidget>(page, "TablaResultado");
    ASSERT_EQ(table->rowCount(), 10);
    // Ten years ending in 2025 begin with 2025 - 9 = 2016, in row 0.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("2016"));
    EXPECT_EQ(table->item(9, 0)->text(), QStringLiteral("2025"));
    // 500 + 2.000 + 300 of income; 121 + 60,50 of expenses: the movements alone, no compensation.
    EXPECT_EQ(table->item(9, 1)->text(), QStringLiteral("2.800,00"));
    EXPECT_EQ(table->item(9, 2)->text(), QStringLiteral("181,50"));
    EXPECT_EQ(table->item(9, 3)->text(), QStringLiteral("2.618,50"));
    // Row 8 is 2024, which shows 0,00 rather than being left out or blank.
    EXPECT_EQ(table->item(8, 3)->text(), QStringLiteral("0,00"));
    const QPixmap chart = child<QLabel>(page, "GraficoResultado")->pixmap();
    EXPECT_FALSE(chart.isNull());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FiscalPages, TheWindowHoldsThePagesAndEveryControlIsNamed) {
    // Declared before the window, so it is destroyed after it.
    CopyKeeper keeper;
    FiscalBooksWindow window(folder.path(), keeper);
    window.show();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("Paginas"));
    ASSERT_NE(pages, nullptr);
    // The count and the casts fix the tab order: the quarter, book and result pages are tabs 2, 3
    // and 4, which the loop below relies on.
    ASSERT_EQ(pages->count(), 5);
    EXPECT_NE(dynamic_cast<QuarterPage*>(pages->widget(2)), nullptr);
    EXPECT_NE(dynamic_cast<BookPage*>(pages->widget(3)), nullptr);
    EXPECT_NE(dynamic_cast<ResultPage*>(pages->widget(4)), nullptr);
    for (int index = 2; index < 5; ++index) {
        pages->setCurrentIndex(index);
        for (QWidget* control : pages->widget(index)->findChildren<QWidget*>()) {
            // Controls that can't take the focus are not checked, and names starting with qt_ are
            // those Qt gives to its own inner widgets, such as a spin box's line edit.
            if (control->focusPolicy() == Qt::NoFocus ||
                control->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << pages->tabText(index).toStdString() << ": " << control->metaObject()->className();
        }
    }
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.height(), 768);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

} // namespace
