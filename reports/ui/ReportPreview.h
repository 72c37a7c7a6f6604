#pragma once

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>

#include "reports/core/ReportLayout.h"

class QLabel;
class QScrollArea;
class PreviewPage;

// The print preview: maximised, captioned with the report title, zoom to fit / 100 % / to width,
// first / prior / next / last page, printer setup, print, save as PDF and close. Printing prints every
// page unless a range was chosen in the printer setup.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(std::shared_ptr<const LaidOutReport> report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows the report and returns once the preview window is closed.
    static void preview(std::shared_ptr<const LaidOutReport> report, QWidget* parent);
    // Tests install a hook that gets the shown window instead of the user; the window closes after it.
    using ShownHook = std::function<void(ReportPreview&)>;
    static ShownHook replaceShownHook(ShownHook hook);

    const LaidOutReport& report() const { return *report_; }
    int currentPage() const { return page_; }
    int pageCount() const { return static_cast<int>(report_->pages.size()); }
    double zoom() const; // device pixels per millimetre

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void zoomToFit();
    void zoomTo100();
    void zoomToWidth();
    void printerSetup();
    void print();
    void saveAsPdf();

    // Prints onto the printer as it is set up: the chosen range, or every page.
    static void printReport(const LaidOutReport& report, QPrinter& printer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class ZoomMode { Fit, Actual, Width };
    void showPage(int page);
    void applyZoom();

    std::shared_ptr<const LaidOutReport> report_;
    int page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::Width;
    QScrollArea* scroll_ = nullptr;
    PreviewPage* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPrinter printer_;
};
