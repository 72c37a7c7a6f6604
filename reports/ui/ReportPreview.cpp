#include "reports/ui/ReportPreview.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include "data/Errors.h"
#include "reports/core/ReportFile.h"
#include "reports/core/ReportMessages.h"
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

// A printer whose output is a PDF file gets the report's own PDF, drawn as the painter draws the pages:
// Qt's PDF engine takes several times as long over a long report (each glyph placed on its own).
void printToPdfFile(ReportPages& pages, int pageCount, const QPrinter& printer, const QPageRanges& chosen) {
    const QString fileName = printer.outputFileName();
    try {
        const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
        ReportPdfDocument document(QFile::encodeName(fileName).toStdString(), printer.docName().toStdString(),
                                   paper.width(), paper.height());
        for (int page = 1; page <= pageCount; ++page)
            if (chosen.isEmpty() || chosen.contains(page))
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
        setFixedSize(static_cast<int>(setup.width * scale_ + 0.5),
                     static_cast<int>(setup.height * scale_ + 0.5));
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
    pageCount_ = pages->pageCount();
    pages_ = std::move(pages);
    setWindowTitle(QString::fromStdString(pages_->layoutTemplate()->reportTitle));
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
    QPrintDialog dialog(&printer, this);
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
        printReport(*pages_, printer);
    });
}

void ReportPreview::printReport(ReportPages& pages, QPrinter& printer) {
    const int pageCount = pages.pageCount(); // before the job starts: a report that cannot print stops here
    const QPageRanges chosen =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToPdfFile(pages, pageCount, printer, chosen);
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            throw ZalvoError(formatMessage(msgCannotPrintToFile, {printer.outputFileName().toStdString()}));
        if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
            throw ZalvoError(msgNoPrinter);
        throw ZalvoError(formatMessage(msgCannotPrint, {printer.printerName().toStdString()}));
    }
    ReportPagePainter pagePainter(painter, printer.resolution() / millimetresPerInch);
    bool first = true;
    for (int page = 1; page <= pageCount; ++page) {
        if (!chosen.isEmpty() && !chosen.contains(page))
            continue;
        if (!std::exchange(first, false))
            printer.newPage();
        pagePainter.paint(pages.page(page - 1));
    }
    painter.end();
}

void ReportPreview::printReport(const LaidOutReport& report, QPrinter& printer) {
    printReport(*pagesOf(report), printer);
}

QString ReportPreview::askFileName(const FileQuestion& question) {
    if (const FileNameHook& hook = fileNameHook())
        return hook(question);
    if (!question.save)
        return QFileDialog::getOpenFileName(this, question.title, question.suggested, question.filter);
    // Qt's own dialog: it adds the extension before it asks about replacing a file, which the desktop's
    // dialogs do not promise.
    QFileDialog dialog(this, question.title, question.suggested, question.filter);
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
        runShowingFailure([&] { saveReportFile(*pages_, fileName.toStdString()); });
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
        runShowingFailure([&] { writeReportPdf(*pages_, fileName); });
}
