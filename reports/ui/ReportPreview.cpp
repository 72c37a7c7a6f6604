#include "reports/ui/ReportPreview.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

#include "data/Errors.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportMessages.h"
#include "reports/core/ReportReflow.h"
#include "reports/paint/ReportPainter.h"
#include "reports/paint/ReportPdfDocument.h"
#include "widgets/FailureBoundary.h"

namespace {

ReportPreview::ShownHook& shownHook() {
    static ReportPreview::ShownHook hook;
    return hook;
}

ReportPreview::SetupHook& setupHook() {
    static ReportPreview::SetupHook hook;
    return hook;
}

ReportPreview::FileNameHook& fileNameHook() {
    static ReportPreview::FileNameHook hook;
    return hook;
}

ReportPreview::FileDialogHook& fileDialogHook() {
    static ReportPreview::FileDialogHook hook;
    return hook;
}

// The setup dialog only keeps the choice: its confirming button must not promise a print.
void nameSetupConfirmation(QPrintDialog& dialog) {
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Aceptar"));
}

const QString reportFileFilter = QStringLiteral("Informes de Zalvo (*.zinf)");
const QString pdfFileFilter = QStringLiteral("PDF (*.pdf)");

constexpr double millimetresPerInch = 25.4;

// The printer setup keeps the choice only: the file a print will write is asked for (and its replacing
// confirmed) at the print. Qt's dialog checks the file at its OK button (asking about replacing it, and
// opening it to try), so that button only accepts here.
class PrinterSetupDialog : public QPrintDialog {
public:
    PrinterSetupDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        for (QDialogButtonBox* buttons :
             findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
            disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
            connect(buttons, &QDialogButtonBox::accepted, this, &QPrintDialog::accept);
        }
    }
};

// Qt's own save dialog, adding the extension of the kind to any name that does not end in it (also to
// "cierre 31.12.2026", where Qt takes "2026" for an extension), before Qt asks about replacing a file.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString suffix = QLatin1Char('.') + defaultSuffix();
        if (name && !defaultSuffix().isEmpty()) {
            const QString typed = name->text();
            if (!typed.isEmpty() && !typed.endsWith(suffix, Qt::CaseInsensitive) &&
                !QFileInfo(directory().filePath(typed)).isDir())
                selectFile(typed + suffix); // the name and the list's selection, which Qt takes first
        }
        QFileDialog::accept();
    }
};

bool samePage(const PageSetup& a, const PageSetup& b) {
    constexpr double tolerance = 0.01; // mm: a paper size read back through points
    return std::abs(a.width - b.width) < tolerance && std::abs(a.height - b.height) < tolerance &&
           std::abs(a.marginLeft - b.marginLeft) < tolerance &&
           std::abs(a.marginRight - b.marginRight) < tolerance &&
           std::abs(a.marginTop - b.marginTop) < tolerance &&
           std::abs(a.marginBottom - b.marginBottom) < tolerance;
}

// The report's pages broken for a paper (mm, as oriented); `designed` must outlive them.
struct PagesOnPaper {
    std::shared_ptr<ReportPages> pages;
    double scale = 1;
};

PagesOnPaper onPaper(const std::shared_ptr<ReportPages>& designed, const QSizeF& paper) {
    const PageSetup& page = designed->layoutTemplate()->page;
    const PaperFit fit = fitToPaper(page, paper.width(), paper.height());
    if (samePage(fit.page, page))
        return {designed, fit.scale};
    return {std::shared_ptr<ReportPages>(reflowReport(*designed, fit.page)), fit.scale};
}

QSizeF paperOf(const QPageLayout& layout) {
    return layout.fullRect(QPageLayout::Millimeter).size();
}

// The pages a print gives, in order: the chosen ones (or all), each copy whole after the other when
// collated, else each page as many times as copies.
std::vector<int> printedPages(int pageCount, const QPageRanges& chosen, int copies, bool collate,
                              bool lastPageFirst) {
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (chosen.isEmpty() || chosen.contains(page))
            pages.push_back(page);
    if (lastPageFirst)
        std::reverse(pages.begin(), pages.end());
    std::vector<int> printed;
    copies = std::max(1, copies);
    printed.reserve(pages.size() * static_cast<std::size_t>(copies));
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            printed.insert(printed.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            printed.insert(printed.end(), static_cast<std::size_t>(copies), page);
    }
    return printed;
}

// A printer whose output is a PDF file gets the report's own PDF, drawn as the painter draws the pages:
// Qt's PDF engine takes several times as long over a long report (each glyph placed on its own).
void printToPdfFile(ReportPages& pages, double scale, const QPrinter& printer,
                    const std::vector<int>& order) {
    const QString fileName = printer.outputFileName();
    try {
        const QSizeF paper = paperOf(printer.pageLayout());
        ReportPdfDocument document(QFile::encodeName(fileName).toStdString(), printer.docName().toStdString(),
                                   paper.width(), paper.height());
        document.setScale(scale);
        for (const int page : order)
            document.addPage(pages.page(page - 1));
        document.finish();
    } catch (const EFileError&) {
        throw ZalvoError(formatMessage(msgCannotPrintToFile, {fileName.toStdString()}));
    }
}

} // namespace

// The page on screen, painted afresh at the preview's zoom. It keeps its own copy of the one page shown
// (with the template that page points into), so repainting lays nothing out again.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }
    void setPage(ReportPages& pages, int page) {
        layoutTemplate_ = pages.layoutTemplate();
        page_ = pages.page(page);
        update();
    }
    void setScale(double pixelsPerMm) {
        scale_ = pixelsPerMm;
        if (!layoutTemplate_)
            return;
        const PageSetup& setup = layoutTemplate_->page;
        setFixedSize(static_cast<int>(std::lround(setup.width * scale_)),
                     static_cast<int>(std::lround(setup.height * scale_)));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintReportPage(painter, page_, scale_);
    }

private:
    std::shared_ptr<const ReportTemplate> layoutTemplate_;
    LaidOutPage page_;
    double scale_ = 1;
};

ReportPreview::ReportPreview(std::shared_ptr<const LaidOutReport> report, QWidget* parent)
    : ReportPreview(std::shared_ptr<ReportPages>(pagesOf(std::move(report))), parent) {}

ReportPreview::ReportPreview(std::shared_ptr<ReportPages> pages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* toolBar = new QToolBar(this);
    const auto add = [&](const QString& text, const char* name, void (ReportPreview::*slot)()) {
        QAction* action = toolBar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
    };
    add(QStringLiteral("Página entera"), "ZoomToFit", &ReportPreview::zoomToFit);
    add(QStringLiteral("100 %"), "Zoom100", &ReportPreview::zoomTo100);
    add(QStringLiteral("Ancho de página"), "ZoomToWidth", &ReportPreview::zoomToWidth);
    toolBar->addSeparator();
    add(QStringLiteral("|<"), "FirstPage", &ReportPreview::firstPage);
    add(QStringLiteral("<"), "PriorPage", &ReportPreview::priorPage);
    add(QStringLiteral(">"), "NextPage", &ReportPreview::nextPage);
    add(QStringLiteral(">|"), "LastPage", &ReportPreview::lastPage);
    toolBar->addSeparator();
    add(QStringLiteral("Configurar impresora..."), "PrinterSetup", &ReportPreview::printerSetup);
    add(QStringLiteral("Imprimir"), "Print", &ReportPreview::print);
    add(QStringLiteral("Guardar informe..."), "SaveReport", &ReportPreview::saveReport);
    add(QStringLiteral("Cargar informe..."), "LoadReport", &ReportPreview::loadReport);
    add(QStringLiteral("Guardar como PDF..."), "SaveAsPdf", &ReportPreview::saveAsPdf);
    toolBar->addSeparator();
    add(QStringLiteral("Cerrar"), "ClosePreview", &ReportPreview::reject);

    pageLabel_ = new QLabel(this);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new PreviewPage(scroll_);
    scroll_->setWidget(pageView_);

    auto* top = new QHBoxLayout;
    top->addWidget(toolBar, 1);
    top->addWidget(pageLabel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(scroll_, 1);
    showPages(std::move(pages));
}

void ReportPreview::showPages(std::shared_ptr<ReportPages> pages) {
    pages->pageCount();
    pages_.reset(); // it may refer to the report it replaces
    designed_ = std::move(pages);
    setWindowTitle(QString::fromStdString(designed_->layoutTemplate()->reportTitle));
    followPaper();
}

void ReportPreview::followPaper() {
    // Shown as the chosen paper will print it, so the page count and a chosen range mean the printed pages.
    std::shared_ptr<ReportPages> shown =
        printerChoice_ ? onPaper(designed_, paperOf(printerChoice_->pageLayout)).pages : designed_;
    pageCount_ = shown->pageCount();
    pages_ = std::move(shown);
    showPage(0);
}

LaidOutReport ReportPreview::report() const {
    return collectPages(*pages_);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(std::shared_ptr<ReportPages> pages, QWidget* parent,
                            std::optional<PrinterChoice>* kept) {
    pages->pageCount();
    ReportPreview window(std::move(pages), parent);
    if (kept)
        window.keepPrinterChoiceIn(*kept);
    if (const ShownHook hook = shownHook()) {
        window.show();
        hook(window);
        window.close();
        return;
    }
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

ReportPreview::ShownHook ReportPreview::replaceShownHook(ShownHook hook) {
    return std::exchange(shownHook(), std::move(hook));
}

ReportPreview::SetupHook ReportPreview::replaceSetupHook(SetupHook hook) {
    return std::exchange(setupHook(), std::move(hook));
}

ReportPreview::FileNameHook ReportPreview::replaceFileNameHook(FileNameHook hook) {
    return std::exchange(fileNameHook(), std::move(hook));
}

ReportPreview::FileDialogHook ReportPreview::replaceFileDialogHook(FileDialogHook hook) {
    return std::exchange(fileDialogHook(), std::move(hook));
}

void ReportPreview::keepPrinterChoiceIn(std::optional<PrinterChoice>& kept) {
    keptChoice_ = &kept;
    printerChoice_ = kept;
    if (printerChoice_)
        followPaper();
}

double ReportPreview::zoom() const {
    const PageSetup& setup = pages_->layoutTemplate()->page;
    const QSize room = scroll_->viewport()->size() - QSize(8, 8);
    const double actual = logicalDpiX() / millimetresPerInch;
    switch (zoomMode_) {
    case ZoomMode::Actual:
        return actual;
    case ZoomMode::Width:
        return std::max(0.5, room.width() / setup.width);
    case ZoomMode::Fit:
        break;
    }
    return std::max(0.5, std::min(room.width() / setup.width, room.height() / setup.height));
}

void ReportPreview::showPage(int page) {
    page_ = std::clamp(page, 0, pageCount() - 1);
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
    pageView_->setPage(*pages_, page_);
    applyZoom();
}

void ReportPreview::applyZoom() {
    pageView_->setScale(zoom());
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyZoom();
}

void ReportPreview::firstPage() {
    showPage(0);
}
void ReportPreview::priorPage() {
    showPage(page_ - 1);
}
void ReportPreview::nextPage() {
    showPage(page_ + 1);
}
void ReportPreview::lastPage() {
    showPage(pageCount() - 1);
}

void ReportPreview::zoomToFit() {
    zoomMode_ = ZoomMode::Fit;
    applyZoom();
}
void ReportPreview::zoomTo100() {
    zoomMode_ = ZoomMode::Actual;
    applyZoom();
}
void ReportPreview::zoomToWidth() {
    zoomMode_ = ZoomMode::Width;
    applyZoom();
}

void ReportPreview::preparePrinter(QPrinter& printer) const {
    printer.setDocName(windowTitle());
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (printerChoice_)
        printerChoice_->applyTo(printer);
}

void ReportPreview::printerSetup() {
    // The choices (printer or file, copies, orientation, range) stay for the later prints of this preview.
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    PrinterSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Configurar impresora"));
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    nameSetupConfirmation(dialog);
    if (const SetupHook& hook = setupHook())
        hook(dialog);
    else
        dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return;
    printerChoice_ = PrinterChoice::of(printer);
    followPaper();
    if (keptChoice_) {
        // A range fits this report only: a later report prints whole unless a range is chosen for it.
        PrinterChoice kept = *printerChoice_;
        kept.range = QPrinter::AllPages;
        kept.pages = QPageRanges();
        *keptChoice_ = kept;
    }
}

bool ReportPreview::askPrintFileName() {
    if (!printerChoice_ || printerChoice_->format != QPrinter::PdfFormat)
        return true;
    const QString fileName =
        askFileName({true, QStringLiteral("Imprimir a archivo"), printerChoice_->outputFileName,
                     pdfFileFilter, QStringLiteral("pdf")});
    if (fileName.isEmpty())
        return false;
    printerChoice_->outputFileName = fileName;
    if (keptChoice_ && *keptChoice_)
        (*keptChoice_)->outputFileName = fileName;
    return true;
}

void ReportPreview::print() {
    if (!askPrintFileName())
        return;
    // A fresh printer for every print: one whose start failed stays unusable.
    runShowingFailure([this] {
        QPrinter printer(QPrinter::HighResolution);
        preparePrinter(printer);
        printReport(designed_, printer);
    });
}

void ReportPreview::printReport(const std::shared_ptr<ReportPages>& designed, QPrinter& printer) {
    designed->pageCount(); // before the job starts: a report that cannot print stops here
    const PagesOnPaper laidOut = onPaper(designed, paperOf(printer.pageLayout()));
    ReportPages& pages = *laidOut.pages;
    const int pageCount = pages.pageCount();
    const QPageRanges chosen =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    const bool lastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToPdfFile(
            pages, laidOut.scale, printer,
            printedPages(pageCount, chosen, printer.copyCount(), printer.collateCopies(), lastFirst));
        return;
    }
    // A printer that makes the copies itself gets each page once.
    const bool copiesHere = !printer.supportsMultipleCopies();
    const std::vector<int> order = printedPages(pageCount, chosen, copiesHere ? printer.copyCount() : 1,
                                                printer.collateCopies(), lastFirst);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            throw ZalvoError(formatMessage(msgCannotPrintToFile, {printer.outputFileName().toStdString()}));
        if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
            throw ZalvoError(msgNoPrinter);
        throw ZalvoError(formatMessage(msgCannotPrint, {printer.printerName().toStdString()}));
    }
    ReportPagePainter pagePainter(painter, printer.resolution() / millimetresPerInch * laidOut.scale);
    bool first = true;
    for (const int page : order) {
        if (!std::exchange(first, false))
            printer.newPage();
        pagePainter.paint(pages.page(page - 1));
    }
    painter.end();
}

void ReportPreview::printReport(const LaidOutReport& report, QPrinter& printer) {
    printReport(std::shared_ptr<ReportPages>(pagesOf(report)), printer);
}

QString ReportPreview::askFileName(const FileQuestion& question) {
    if (const FileNameHook& hook = fileNameHook())
        return hook(question);
    if (!question.save)
        return QFileDialog::getOpenFileName(this, question.title, question.suggested, question.filter);
    // Qt's own dialog: it adds the extension before it asks about replacing a file, which the desktop's
    // dialogs do not promise.
    SaveFileDialog dialog(this, question.title, question.suggested, question.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (const FileDialogHook& hook = fileDialogHook())
        hook(dialog);
    else
        dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void ReportPreview::saveReport() {
    const QString fileName =
        askFileName({true, QStringLiteral("Guardar informe"), windowTitle() + QStringLiteral(".zinf"),
                     reportFileFilter, QStringLiteral("zinf")});
    if (!fileName.isEmpty())
        runShowingFailure([&] { saveReportFile(*designed_, fileName.toStdString()); });
}

void ReportPreview::loadReport() {
    const QString fileName =
        askFileName({false, QStringLiteral("Cargar informe"), QString(), reportFileFilter, QString()});
    if (fileName.isEmpty())
        return;
    runShowingFailure([&] { showPages(openReportFile(fileName.toStdString())); });
}

void ReportPreview::saveAsPdf() {
    const QString fileName =
        askFileName({true, QStringLiteral("Guardar como PDF"), windowTitle() + QStringLiteral(".pdf"),
                     pdfFileFilter, QStringLiteral("pdf")});
    if (!fileName.isEmpty())
        runShowingFailure([&] { writeReportPdf(*designed_, fileName); });
}
