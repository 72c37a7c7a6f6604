// Printing lays the report out again for the paper chosen in the printer setup: the four reports of a
// sample farm's year, printed to a PDF file in landscape and on A5, keep every row and the totals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <sstream>
#include <utility>

#include "reports/ui/ReportPreview.h"
#include "reports/ui/UInformeGas.h"
#include "reports/ui/UInformeGastos.h"
#include "reports/ui/UInformeIng.h"
#include "reports/ui/UInformeIngresos.h"
#include "reports/ui/UInformeMovi.h"
#include "reports/ui/UInformeMovimientos.h"
#include "reports/ui/UInformeProd.h"
#include "reports/ui/UInformeProductos.h"
#include "tests/common/PdfCheck.h"
#include "tests/reports/PaintTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "widgets/MaskedEdit.h"
#include "widgets/MessageBox.h"

namespace {

std::vector<std::string> pdfTextLines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream text(commandOutput("pdftotext -layout '" + file + "' - 2>/dev/null"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// pdfinfo's page count and the first page's size in points.
struct PdfPages {
    int count = -1;
    double width = 0;
    double height = 0;
};

PdfPages pdfPages(const std::string& file) {
    const std::string info = commandOutput("pdfinfo '" + file + "' 2>/dev/null");
    PdfPages pages;
    if (const std::size_t at = info.find("Pages:"); at != std::string::npos)
        pages.count = std::atoi(info.c_str() + at + 6);
    if (const std::size_t at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at + 10, "%lf x %lf", &pages.width, &pages.height);
    return pages;
}

// The paper a print goes on, chosen as the user does in the printer setup's properties.
struct Paper {
    const char* name;
    const char* sizeName; // as the paper size box lists it
    bool landscape;
    double width; // points, as oriented
    double height;
};
constexpr Paper landscapeA4{"A4 landscape", "A4", true, 841.89, 595.28};
constexpr Paper portraitA5{"A5", "A5", false, 419.53, 595.28};

// The printer setup answered: the file printer, the paper and orientation, the copies.
ReportPreview::SetupHook choosePaper(const std::string& file, const Paper& paper, int copies = 1) {
    return [=](QPrintDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->count() - 1); // the file printer, last in the list
        QApplication::processEvents();
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(QString::fromStdString(file));
        // "Propiedades": the paper and orientation in its own dialog, confirmed with its OK.
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(properties, nullptr);
            auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            ASSERT_NE(sizes, nullptr);
            const int size = sizes->findText(QString::fromLatin1(paper.sizeName), Qt::MatchStartsWith);
            ASSERT_GE(size, 0) << paper.sizeName;
            sizes->setCurrentIndex(size);
            auto* orientation = properties->findChild<QRadioButton*>(
                paper.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
            ASSERT_NE(orientation, nullptr);
            orientation->click();
            chosen = true;
            properties->accept();
        });
        auto* propertiesButton = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(propertiesButton, nullptr);
        propertiesButton->click();
        ASSERT_TRUE(chosen);
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copies);
        // Confirmed with its OK button, as the user does.
        dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
            ->button(QDialogButtonBox::Ok)
            ->click();
    };
}

// One report of the sample farm: its dialog, the parameters typed, and its holder.
struct ReportRun {
    const char* name;
    std::function<void(ReportPreview::ShownHook)> run;
};

class PrintOnPaper : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path().string()));
        for (const char* name : {"Movimientos.DATA", "Productos.DATA"})
            std::filesystem::copy_file(reportFixtures() / "granja" / name, folder.path() / name);
        replaceMessagePresenter([this](const Message& message) { messages.push_back(message.text); });
        ReportPreview::replaceFileNameHook(
            [](const ReportPreview::FileQuestion& question) { return question.suggested; });
    }
    void TearDown() override {
        ReportPreview::replaceShownHook({});
        ReportPreview::replaceSetupHook({});
        ReportPreview::replaceFileNameHook({});
        replaceMessagePresenter({});
        QDir::setCurrent(previous_);
    }

    template <class Dialog, class Holder>
    void runDialog(Holder& holder, const std::function<void(QWidget&)>& type, ReportPreview::ShownHook hook) {
        ReportPreview::replaceShownHook(std::move(hook));
        Dialog dialog(nullptr, [&holder] { return &holder; });
        dialog.show();
        type(dialog);
        QTest::mouseClick(dialog.template findChild<QPushButton*>(QStringLiteral("BotonAceptar")),
                          Qt::LeftButton);
    }
    static std::function<void(QWidget&)> year(const char* text) {
        return [=](QWidget& dialog) {
            for (auto* box : dialog.findChildren<MaskedEdit*>())
                box->setText(QString::fromLatin1(text));
        };
    }
    static std::function<void(QWidget&)> dates(const char* from, const char* to) {
        return [=](QWidget& dialog) {
            dialog.findChild<MaskedEdit*>(QStringLiteral("FechaDesde"))->setText(QString::fromLatin1(from));
            dialog.findChild<MaskedEdit*>(QStringLiteral("FechaHasta"))->setText(QString::fromLatin1(to));
        };
    }

    std::vector<ReportRun> reports() {
        return {
            {"Movimientos",
             [this](ReportPreview::ShownHook hook) {
                 runDialog<TInformeMovi>(movimientos, year("2026"), std::move(hook));
             }},
            {"Ingresos",
             [this](ReportPreview::ShownHook hook) {
                 runDialog<TInformeIng>(ingresos, dates("01/01/2026", "31/12/2026"), std::move(hook));
             }},
            {"Gastos",
             [this](ReportPreview::ShownHook hook) {
                 runDialog<TInformeGas>(gastos, dates("01/01/2026", "31/12/2026"), std::move(hook));
             }},
            {"Productos",
             [this](ReportPreview::ShownHook hook) {
                 runDialog<TInformeProd>(productos, year("2026"), std::move(hook));
             }},
        };
    }

    TempFolder folder;
    QString previous_;
    std::vector<QString> messages;
    TInformeMovimientos movimientos;
    TInformeIngresos ingresos;
    TInformeGastos gastos;
    TInformeProductos productos;
};

// The texts of each detail row and of the summary, as the report lays them out on its own page.
struct ReportTexts {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> totals;
    int pages = 0;
};

ReportTexts textsOf(const LaidOutReport& report) {
    ReportTexts texts;
    texts.pages = static_cast<int>(report.pages.size());
    for (const LaidOutPage& page : report.pages)
        for (const PlacedBand& band : page.bands) {
            std::vector<std::string> shown;
            for (const PlacedElement& element : band.elements)
                if (!element.text.empty())
                    shown.push_back(element.text);
            if (band.source->kind == BandKind::Detail)
                texts.rows.push_back(shown);
            else if (band.source->kind == BandKind::Summary)
                for (const PlacedElement& element : band.elements)
                    if (element.source->kind == ElementKind::Expression)
                        texts.totals.push_back(element.text);
        }
    return texts;
}

// Every row's texts on one line of the PDF's text, as often as the report has that row; every total.
void expectEveryRowAndTotal(const ReportTexts& expected, const std::vector<std::string>& lines,
                            const std::string& what) {
    std::vector<bool> used(lines.size());
    int missing = 0;
    for (const auto& row : expected.rows) {
        bool found = false;
        for (std::size_t line = 0; line < lines.size() && !found; ++line) {
            if (used[line])
                continue;
            found = std::all_of(row.begin(), row.end(), [&](const std::string& text) {
                return lines[line].find(text) != std::string::npos;
            });
            used[line] = found;
        }
        if (!found && ++missing <= 3)
            ADD_FAILURE() << what << ": row missing: " << ::testing::PrintToString(row);
    }
    EXPECT_EQ(missing, 0) << what << ": of " << expected.rows.size() << " rows";
    for (const std::string& total : expected.totals)
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(),
                        [&](const std::string& line) { return line.find(total) != std::string::npos; }))
            << what << ": total " << total << " missing";
}

} // namespace

// The reproduction: Movimientos of 2026 on the sample farm, printed landscape, had 58 of its 70 rows
// and no total, each portrait page cut at the bottom of the landscape paper.
TEST_F(PrintOnPaper, EveryReportKeepsEveryRowAndItsTotalsInLandscapeAndOnA5) {
    for (const Paper& paper : {landscapeA4, portraitA5}) {
        for (const ReportRun& report : reports()) {
            const std::string what = std::string(report.name) + " on " + paper.name;
            const std::string file = folder.file(std::string(report.name) + "-" + paper.sizeName +
                                                 (paper.landscape ? "-apaisado" : "") + ".pdf");
            ReportTexts expected;
            int shownPages = 0;
            ReportPreview::replaceSetupHook(choosePaper(file, paper));
            report.run([&](ReportPreview& preview) {
                expected = textsOf(preview.report()); // laid out on the report's own A4 portrait page
                preview.printerSetup();
                shownPages = preview.pageCount();
                preview.print();
            });
            ASSERT_TRUE(messages.empty()) << what << ": " << messages.front().toStdString();
            ASSERT_FALSE(expected.rows.empty()) << what;
            const PdfPages printed = pdfPages(file);
            EXPECT_EQ(printed.count, shownPages) << what << ": the preview shows the pages printed";
            EXPECT_NEAR(printed.width, paper.width, 0.5) << what;
            EXPECT_NEAR(printed.height, paper.height, 0.5) << what;
            EXPECT_EQ(pdfStructureProblems(file), "");
            expectEveryRowAndTotal(expected, pdfTextLines(file), what);
        }
    }
}

// Copies print whole: two copies of a report of N pages give 2 × N pages, each copy every row.
TEST_F(PrintOnPaper, CopiesPrintTheWholeReportEachTime) {
    const std::string file = folder.file("copias.pdf");
    ReportTexts expected;
    int shownPages = 0;
    ReportPreview::replaceSetupHook(choosePaper(file, landscapeA4, 2));
    reports()[0].run([&](ReportPreview& preview) {
        expected = textsOf(preview.report());
        preview.printerSetup();
        shownPages = preview.pageCount();
        preview.print();
    });
    ASSERT_GT(shownPages, 1);
    EXPECT_EQ(pdfPages(file).count, 2 * shownPages);
    ReportTexts twice = expected;
    twice.rows.insert(twice.rows.end(), expected.rows.begin(), expected.rows.end());
    expectEveryRowAndTotal(twice, pdfTextLines(file), "two copies");
}
