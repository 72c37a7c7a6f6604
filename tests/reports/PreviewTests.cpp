#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <set>

#include "data/RecordLayouts.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/UInformeMovimientos.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/widgets/QtPrinting.h"
#include "widgets/MessageBox.h"

namespace {

// `rows` movements of one description.
std::unique_ptr<TMemTable> movements(int rows, const char* description) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (int row = 0; row < rows; ++row) {
        table->Append();
        table->FieldByName("FECHA").SetAsString("01/02/2024");
        table->FieldByName("TIPO").SetAsString("I");
        table->FieldByName("DESC").SetAsString(FileText::fromBytes(description));
        table->FieldByName("PESO").SetAsString(FileText::fromBytes(std::to_string(row + 1)));
        table->Post();
    }
    return table;
}

// The movements report of a table, laid out with the real fonts as its pages are asked for.
std::unique_ptr<ReportPages> streamed(const TMemTable& table, const QtTextMeasurer& measurer) {
    LayoutContext context;
    context.today = *makeDay(2024, 5, 17);
    context.measurer = &measurer;
    return streamReport(std::make_shared<const ReportTemplate>(ReportTemplates::movements()), table, context);
}

// A movements report of `rows` rows of one description, laid out with the real fonts.
std::shared_ptr<const LaidOutReport> report(int rows, const char* description) {
    const QtTextMeasurer measurer;
    return std::make_shared<const LaidOutReport>(
        collectPages(*streamed(*movements(rows, description), measurer)));
}

int pdfPages(const std::string& file) {
    std::string output;
    if (FILE* pipe = popen(("pdfinfo '" + file + "' 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    const std::size_t at = output.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 6);
}

// The setup confirmed as the user does, with its OK button (Qt checks the file there, not in accept()).
void pressOk(QPrintDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
}

// The user's choice in the printer setup: print to a file, optionally pages `from` to `to`, or the
// pages written as "1,3", and a number of copies.
ReportPreview::SetupHook printToFile(const std::string& file, int from = 0, int to = 0,
                                     const char* pages = "", int copies = 1) {
    return [=](QPrintDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(fileName, nullptr);
        printers->setCurrentIndex(printers->count() - 1); // the file printer, last in the list
        fileName->setText(QString::fromStdString(file));
        if (from > 0) {
            dialog.findChild<QWidget*>(QStringLiteral("printRange"))->setProperty("checked", true);
            dialog.findChild<QWidget*>(QStringLiteral("from"))->setProperty("value", from);
            dialog.findChild<QWidget*>(QStringLiteral("to"))->setProperty("value", to);
        }
        if (*pages) {
            dialog.findChild<QWidget*>(QStringLiteral("pagesRadioButton"))->setProperty("checked", true);
            dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"))
                ->setText(QString::fromLatin1(pages));
        }
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copies);
        pressOk(dialog);
    };
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        replaceMessagePresenter([this](const Message& message) { messages.push_back(message.text); });
    }
    void TearDown() override {
        replaceMessagePresenter({});
        ReportPreview::replaceSetupHook({});
        ReportPreview::replaceFileNameHook({});
        ReportPreview::replaceFileDialogHook({});
        ReportPreview::replaceShownHook({});
    }
    TempFolder folder;
    std::vector<QString> messages;
};

} // namespace

// A print that cannot start says so in the error box; the preview goes on working, and the printer then
// chosen in the setup (a file printer) takes the next print, all pages or the range chosen.
TEST_F(Preview, APrintThatCannotStartSaysSoAndTheNextPrintUsesThePrinterChosen) {
    // The user confirms the file name the setup chose, each time it is asked.
    ReportPreview::replaceFileNameHook(
        [](const ReportPreview::FileQuestion& question) { return question.suggested; });
    ReportPreview preview(report(90, "Trigo"));
    preview.show();
    ASSERT_EQ(preview.pageCount(), 3);

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer at all: printing straight away cannot start, every time.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            preview.print();
            ASSERT_EQ(messages.size(), static_cast<std::size_t>(attempt));
            EXPECT_EQ(messages.back(),
                      QStringLiteral("No se puede imprimir: no hay ninguna impresora disponible. "
                                     "Elija una impresora o un archivo en «Configurar impresora»."));
        }
        messages.clear();
    }

    const std::string unreachable = folder.file("no-existe/informe.pdf");
    ReportPreview::replaceSetupHook(printToFile(unreachable));
    preview.printerSetup();
    preview.print();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromStdString("No se puede imprimir en el archivo " + unreachable + "."));
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);

    const std::string printed = folder.file("impreso.pdf");
    ReportPreview::replaceSetupHook(printToFile(printed));
    preview.printerSetup();
    preview.print();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(pdfPages(printed), 3);

    // The setup is kept for later prints; a range chosen there is printed alone.
    const std::string range = folder.file("paginas.pdf");
    ReportPreview::replaceSetupHook(printToFile(range, 2, 3));
    preview.printerSetup();
    preview.print();
    EXPECT_EQ(pdfPages(range), 2);
    std::filesystem::remove(range);
    preview.print();
    EXPECT_EQ(pdfPages(range), 2);

    // Pages written one by one print alone too.
    const std::string some = folder.file("algunas.pdf");
    ReportPreview::replaceSetupHook(printToFile(some, 0, 0, "1,3"));
    preview.printerSetup();
    preview.print();
    EXPECT_EQ(pdfPages(some), 2);

    // Cancelling the setup keeps the earlier choice.
    ReportPreview::replaceSetupHook([](QPrintDialog& dialog) { dialog.reject(); });
    preview.printerSetup();
    std::filesystem::remove(some);
    preview.print();
    EXPECT_EQ(pdfPages(some), 2);
    EXPECT_EQ(messages.size(), 1u);
}

// The printer set up in one preview of a report (a file printer, two copies) is that report's for the rest
// of the run: the next preview starts from it, prints every page although the first one chose a range,
// and asks again for the file name, so no earlier print is overwritten unasked. The setup's confirming
// button only keeps the choice, and says so.
TEST_F(Preview, PrinterSetupIsKeptForTheReportsLaterPreviews) {
    TInformeMovimientos holder;
    for (int row = 0; row < 90; ++row) {
        TMemTable& rows = holder.TablaMovTemp();
        rows.Append();
        rows.FieldByName("FECHA").SetAsString("01/02/2024");
        rows.FieldByName("TIPO").SetAsString("I");
        rows.FieldByName("DESC").SetAsString("Trigo");
        rows.Post();
    }
    std::vector<ReportPreview::FileQuestion> asked;
    std::string answer;
    ReportPreview::replaceFileNameHook([&](const ReportPreview::FileQuestion& question) {
        asked.push_back(question);
        return QString::fromStdString(answer);
    });
    const std::string first = folder.file("primera.pdf");
    QString confirmation;
    const ReportPreview::SetupHook chooseFile = printToFile(first, 2, 3, "", 2);
    ReportPreview::replaceSetupHook([&](QPrintDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        confirmation = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
        chooseFile(dialog);
    });
    ReportPreview::replaceShownHook([&](ReportPreview& preview) {
        preview.printerSetup();
        answer = first;
        preview.print();
    });
    holder.Preview(nullptr);
    EXPECT_EQ(confirmation, QStringLiteral("Aceptar"));
    EXPECT_EQ(pdfPages(first), 4); // two copies of pages 2 and 3
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Imprimir a archivo"));
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("pdf"));
    ASSERT_TRUE(holder.printerChoice().has_value());
    EXPECT_EQ(holder.printerChoice()->copies, 2);

    // The next preview of the report: printed at once, then the setup opened to look at it.
    const std::string second = folder.file("segunda.pdf");
    bool setupShown = false;
    ReportPreview::replaceSetupHook([&](QPrintDialog& dialog) {
        setupShown = true;
        dialog.show();
        QApplication::processEvents();
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_EQ(printers->currentIndex(), printers->count() - 1) << "the file printer is not kept";
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->text(),
                  QString::fromStdString(second));
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->value(), 2);
        EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("printAll"))->property("checked").toBool());
        dialog.reject();
    });
    ReportPreview::replaceShownHook([&](ReportPreview& preview) {
        answer = second;
        preview.print();
        preview.printerSetup();
        // Cancelling the file name prints nothing.
        answer.clear();
        preview.print();
    });
    holder.Preview(nullptr);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_EQ(pdfPages(second), 6); // two copies of the three pages
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].suggested, QString::fromStdString(first));
    EXPECT_EQ(asked[2].suggested, QString::fromStdString(second));
    EXPECT_TRUE(setupShown);

    // Another report keeps its own setup: none chosen, it has none.
    TInformeMovimientos other;
    EXPECT_FALSE(other.printerChoice().has_value());
}

// A report or PDF saved under a name typed without extension gets ".zinf" or ".pdf" (so "Cargar informe"
// lists it), and that name is the one checked for replacing: an existing mov2025.zinf is not replaced
// without asking.
TEST_F(Preview, SavedFilesGetTheirExtensionBeforeTheReplaceQuestion) {
    const QString typed = QStringLiteral("mov2025");
    ReportPreview::replaceFileDialogHook([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path().string()));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, as its Save button
    });
    // Qt's own question about replacing a file, answered "No" as soon as it waits for the user.
    QStringList questions;
    const auto answerNo = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->reject();
            }
        });
    };
    ReportPreview preview(report(3, "Trigo"));
    answerNo();
    preview.saveReport();
    answerNo();
    preview.saveAsPdf();
    EXPECT_TRUE(questions.isEmpty()) << questions.join(u' ').toStdString();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.file("mov2025.zinf")));
    EXPECT_EQ(pdfPages(folder.file("mov2025.pdf")), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("mov2025")));

    writeBytes(folder.file("mov2025.zinf"), "anterior");
    questions.clear();
    answerNo();
    preview.saveReport();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("mov2025.zinf"))) << questions[0].toStdString();
    EXPECT_EQ(readBytes(folder.file("mov2025.zinf")), "anterior");
    EXPECT_FALSE(std::filesystem::exists(folder.file("mov2025")));
}

// Answers every message box of Qt's dialogs (the replace questions) while it lives, noting its text.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                if (QAbstractButton* button = box->button(answer))
                    button->click(); // Qt reads the button clicked, not the dialog's result
                else
                    box->reject();
            }
        });
        timer_.start(10);
    }
    QStringList questions;

private:
    QTimer timer_;
};

// Whatever the name typed, a saved report or PDF ends in its extension, also where Qt would take the
// end of the name for one ("cierre 31.12.2026"), so "Cargar informe" lists it.
TEST_F(Preview, SavedNamesEndInTheirExtension) {
    struct Case {
        const char* typed;
        const char* report;
        const char* pdf;
    } const cases[] = {
        {"cierre 31.12.2026", "cierre 31.12.2026.zinf", "cierre 31.12.2026.pdf"},
        {"informe.ZINF", "informe.ZINF", "informe.ZINF.pdf"},
        {"junio.pdf", "junio.pdf.zinf", "junio.pdf"},
    };
    ReportPreview preview(report(3, "Trigo"));
    MessageBoxAnswerer answerNo(QMessageBox::No); // no file is there to replace
    for (const Case& c : cases) {
        ReportPreview::replaceFileDialogHook([&](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder.path().string()));
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog&>(dialog).accept();
        });
        preview.saveReport();
        preview.saveAsPdf();
        EXPECT_TRUE(std::filesystem::exists(folder.file(c.report))) << c.typed;
        EXPECT_EQ(pdfPages(folder.file(c.pdf)), 1) << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("cierre 31.12.2026")));
    EXPECT_TRUE(answerNo.questions.isEmpty()) << answerNo.questions.join(u' ').toStdString();
    EXPECT_TRUE(messages.empty());
}

// The printer setup only keeps the choice: naming an existing file there asks nothing and leaves the file
// as it was; the print asks once whether to replace it, and replaces it.
TEST_F(Preview, OnlyThePrintAsksAboutReplacingItsFile) {
    const std::string existing = folder.file("informe.pdf");
    writeBytes(existing, "anterior");
    ReportPreview preview(report(3, "Trigo"));
    {
        MessageBoxAnswerer answerNo(QMessageBox::No);
        ReportPreview::replaceSetupHook(printToFile(existing));
        preview.printerSetup();
        EXPECT_TRUE(answerNo.questions.isEmpty()) << answerNo.questions.join(u' ').toStdString();
    }
    EXPECT_EQ(readBytes(existing), "anterior");

    bool asked = false;
    ReportPreview::replaceFileDialogHook([&](QFileDialog& dialog) {
        asked = true;
        EXPECT_EQ(dialog.selectedFiles().value(0), QString::fromStdString(existing)) << "the setup's file";
        static_cast<QDialog&>(dialog).accept();
    });
    MessageBoxAnswerer answerYes(QMessageBox::Yes);
    preview.print();
    EXPECT_TRUE(asked);
    ASSERT_EQ(answerYes.questions.size(), 1) << answerYes.questions.join(u' ').toStdString();
    EXPECT_TRUE(answerYes.questions[0].contains(QStringLiteral("informe.pdf")));
    EXPECT_EQ(pdfPages(existing), 1);
    EXPECT_TRUE(messages.empty());
}

// "Guardar informe" writes the pages shown; "Cargar informe" shows a saved report in place of the one
// the preview was opened with, whatever that one holds; a file that is not a report is refused with the
// program's message and the preview keeps what it showed.
TEST_F(Preview, SavesAndLoadsReports) {
    const std::string saved = folder.file("informe.zinf");
    ReportPreview::replaceFileNameHook([&](const ReportPreview::FileQuestion& question) {
        EXPECT_EQ(question.filter, QStringLiteral("Informes de Zalvo (*.zinf)"));
        return QString::fromStdString(saved);
    });
    const auto first = report(90, "Trigo");
    {
        ReportPreview preview(first);
        preview.saveReport();
    }
    EXPECT_TRUE(messages.empty());

    ReportPreview preview(report(2, "Cebada"));
    preview.show();
    preview.loadReport();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(dumpLayout(preview.report()), dumpLayout(*first));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("InformeMovimiento"));
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 2);

    writeBytes(saved, "ZALVO INFORME\t1\ninforme\tQuickRep1");
    preview.loadReport();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              QString::fromStdString("El archivo " + saved + " no es un informe de Zalvo o está dañado."));
    EXPECT_EQ(dumpLayout(preview.report()), dumpLayout(*first));
    EXPECT_EQ(preview.currentPage(), 2);

    // Cancelling the file dialog changes nothing.
    ReportPreview::replaceFileNameHook([](const ReportPreview::FileQuestion&) { return QString(); });
    preview.loadReport();
    preview.saveReport();
    EXPECT_EQ(messages.size(), 1u);
}

namespace {

// A stream that notes which pages are asked of it.
class NotedPages : public ReportPages {
public:
    explicit NotedPages(std::unique_ptr<ReportPages> pages) : pages_(std::move(pages)) {}
    const std::shared_ptr<const ReportTemplate>& layoutTemplate() const override {
        return pages_->layoutTemplate();
    }
    int pageCount() override { return pages_->pageCount(); }
    int detailRows() override { return pages_->detailRows(); }
    const LaidOutPage& page(int index) override {
        asked.insert(index);
        return pages_->page(index);
    }
    std::set<int> asked;

private:
    std::unique_ptr<ReportPages> pages_;
};

} // namespace

// The preview of a long report knows its page count at once but lays out only the pages it shows and
// prints, and shows them as the whole report has them.
TEST_F(Preview, LaysOutOnlyThePagesItShowsOrPrints) {
    const auto whole = report(2000, "Trigo");
    ASSERT_GT(whole->pages.size(), 40u);
    const auto last = static_cast<int>(whole->pages.size()) - 1;
    const auto table = movements(2000, "Trigo");
    const QtTextMeasurer measurer;
    auto noted = std::make_shared<NotedPages>(streamed(*table, measurer));

    ReportPreview preview(noted);
    preview.show();
    EXPECT_EQ(preview.pageCount(), last + 1);
    EXPECT_EQ(noted->asked, std::set<int>{0});
    preview.lastPage();
    preview.priorPage();
    EXPECT_EQ(noted->asked, (std::set<int>{0, last - 1, last}));
    EXPECT_EQ(dumpLayout({whole->layoutTemplate, {noted->page(last)}, 0}),
              dumpLayout({whole->layoutTemplate, {whole->pages.back()}, 0}));

    const std::string printed = folder.file("paginas.pdf");
    ReportPreview::replaceSetupHook(printToFile(printed, 5, 6));
    ReportPreview::replaceFileNameHook(
        [](const ReportPreview::FileQuestion& question) { return question.suggested; });
    preview.printerSetup();
    noted->asked.clear();
    preview.print();
    EXPECT_EQ(pdfPages(printed), 2);
    EXPECT_EQ(noted->asked, (std::set<int>{4, 5}));
    EXPECT_TRUE(messages.empty());
}

// Widths kept by the measurer are those measured afresh, for each font apart, also once it has
// forgotten the widths of many texts.
TEST(TextMeasurer, KeptWidthsAreTheWidthsMeasuredAfresh) {
    const FontFace regular{"Arial", 9, false, false};
    const FontFace bold{"Arial", 9, true, false};
    const FontFace title{"Arial", 18, true, false};
    const char* const texts[] = {"Trigo", "01/02/2024", "1234,5", "Descripción", "WWW", "iii"};
    const QtTextMeasurer kept;
    for (int round = 0; round < 2; ++round) {
        for (int filler = 0; filler < 30000 * round; ++filler)
            kept.textWidth(std::to_string(filler), regular);
        for (const char* text : texts)
            for (const FontFace& font : {regular, bold, title}) {
                SCOPED_TRACE(std::string(text) + " " + std::to_string(font.pointSize) +
                             (font.bold ? " bold" : ""));
                const QtTextMeasurer fresh;
                EXPECT_EQ(kept.textWidth(text, font), fresh.textWidth(text, font));
                EXPECT_EQ(kept.textWidth(text, font), fresh.textWidth(text, font));
            }
    }
    EXPECT_LT(kept.textWidth("iii", regular), kept.textWidth("WWW", regular));
    EXPECT_LT(kept.textWidth("Trigo", regular), kept.textWidth("Trigo", bold));
}
