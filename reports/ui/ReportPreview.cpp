#include "reports/ui/ReportPreview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

#include "reports/ui/ReportPainter.h"
#include "widgets/MessageBox.h"

namespace {

ReportPreview::ShownHook& shownHook() {
    static ReportPreview::ShownHook hook;
    return hook;
}

constexpr double millimetresPerInch = 25.4;

} // namespace

// The page on screen, painted afresh at the preview's zoom.
class PreviewPage : public QWidget {
public:
    PreviewPage(const LaidOutReport& report, QWidget* parent) : QWidget(parent), report_(report) {
        setAutoFillBackground(false);
    }
    void setPage(int page, double pixelsPerMm) {
        page_ = page;
        scale_ = pixelsPerMm;
        const PageSetup& setup = report_.layoutTemplate->page;
        setFixedSize(static_cast<int>(setup.width * scale_ + 0.5), static_cast<int>(setup.height * scale_ + 0.5));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintReportPage(painter, report_, page_, scale_);
    }

private:
    const LaidOutReport& report_;
    int page_ = 0;
    double scale_ = 1;
};

ReportPreview::ReportPreview(std::shared_ptr<const LaidOutReport> report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QString::fromStdString(report_->layoutTemplate->reportTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    printer_.setDocName(windowTitle());
    printer_.setFullPage(true);
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageOrientation(QPageLayout::Portrait);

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
    add(QStringLiteral("Guardar como PDF..."), "SaveAsPdf", &ReportPreview::saveAsPdf);
    toolBar->addSeparator();
    add(QStringLiteral("Cerrar"), "ClosePreview", &ReportPreview::reject);

    pageLabel_ = new QLabel(this);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new PreviewPage(*report_, scroll_);
    scroll_->setWidget(pageView_);

    auto* top = new QHBoxLayout;
    top->addWidget(toolBar, 1);
    top->addWidget(pageLabel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(scroll_, 1);
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(std::shared_ptr<const LaidOutReport> report, QWidget* parent) {
    ReportPreview window(std::move(report), parent);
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
    ShownHook previous = std::move(shownHook());
    shownHook() = std::move(hook);
    return previous;
}

double ReportPreview::zoom() const {
    const PageSetup& setup = report_->layoutTemplate->page;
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
    applyZoom();
}

void ReportPreview::applyZoom() { pageView_->setPage(page_, zoom()); }

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyZoom();
}

void ReportPreview::firstPage() { showPage(0); }
void ReportPreview::priorPage() { showPage(page_ - 1); }
void ReportPreview::nextPage() { showPage(page_ + 1); }
void ReportPreview::lastPage() { showPage(pageCount() - 1); }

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

void ReportPreview::printerSetup() {
    // The choices (printer, copies, orientation, range) stay for the later prints of this preview.
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Configurar impresora"));
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.exec();
}

void ReportPreview::print() {
    try {
        printReport(*report_, printer_);
    } catch (const std::exception& failure) {
        showMessage(MessageKind::Error, messageOf(failure));
    }
}

void ReportPreview::printReport(const LaidOutReport& report, QPrinter& printer) {
    const int count = static_cast<int>(report.pages.size());
    int first = 1;
    int last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return; // the printing system has said why
    const double scale = printer.resolution() / millimetresPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        paintReportPage(painter, report, page - 1, scale);
    }
    painter.end();
}

void ReportPreview::saveAsPdf() {
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Guardar como PDF"), windowTitle() + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    try {
        writeReportPdf(*report_, fileName);
    } catch (const std::exception& failure) {
        showMessage(MessageKind::Error, messageOf(failure));
    }
}
