#pragma once

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

#include "reports/core/ReportLayout.h"
#include "reports/ui/PrinterChoice.h"

class QFileDialog;
class QLabel;
class QPrintDialog;
class QScrollArea;
class PreviewPage;

// The print preview: maximised, captioned with the report title, zoom to fit / 100 % / to width,
// first / prior / next / last page, printer setup, print, save report, load report, save as PDF and
// close. Printing prints every page unless a range was chosen in the printer setup; a print that cannot
// start says so and leaves the preview as it was. The pages shown and printed are laid out for the paper
// and orientation of the printer chosen; the saved report and PDF keep the report's own page. Pages are laid
// out as they are shown or printed; only their count is known beforehand. The printer setup can be kept
// beyond the preview (see keepPrinterChoiceIn); a print to a file asks for the file name every time, so
// nothing is overwritten unasked. Saved files get the extension of their kind when none is typed.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(std::shared_ptr<ReportPages> pages, QWidget* parent = nullptr);
    explicit ReportPreview(std::shared_ptr<const LaidOutReport> report, QWidget* parent = nullptr);
    ~ReportPreview() override;
    Q_DISABLE_COPY_MOVE(ReportPreview)

    // Counts the pages (which refuses a report that cannot be printed before any window opens), shows
    // the report and returns once the preview window is closed.
    // `kept`, when given, holds the printer setup of earlier previews and receives the one chosen here.
    static void preview(std::shared_ptr<ReportPages> pages, QWidget* parent,
                        std::optional<PrinterChoice>* kept = nullptr);
    // Starts from the printer, copies and page layout in `kept` and stores there what the printer setup
    // chooses (all but the page range, which holds for this preview only). `kept` must outlive the
    // preview.
    void keepPrinterChoiceIn(std::optional<PrinterChoice>& kept);
    // Tests install a hook that gets the shown window instead of the user; the window closes after it.
    using ShownHook = std::function<void(ReportPreview&)>;
    static ShownHook replaceShownHook(ShownHook hook);
    // Tests answer the printer setup (they get the dialog, make their choice and accept or reject it)
    // and the file dialogs (they get the question and give a file name, or nothing to cancel).
    using SetupHook = std::function<void(QPrintDialog&)>;
    static SetupHook replaceSetupHook(SetupHook hook);
    struct FileQuestion {
        bool save = true;
        QString title;
        QString suggested;
        QString filter;
        QString defaultSuffix; // added to a saved name typed without extension
    };
    using FileNameHook = std::function<QString(const FileQuestion&)>;
    static FileNameHook replaceFileNameHook(FileNameHook hook);
    // Without a file name hook, tests may drive the save dialog itself (they type and accept or reject).
    using FileDialogHook = std::function<void(QFileDialog&)>;
    static FileDialogHook replaceFileDialogHook(FileDialogHook hook);

    // Every page of the report shown, laid out at once: for checks on short reports.
    LaidOutReport report() const;
    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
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
    void saveReport();
    void loadReport();
    void saveAsPdf();

    // Prints onto the printer as it is set up: the report laid out again for its paper and orientation
    // (see fitToPaper), the chosen range of those pages or every page, as many copies as set. Throws
    // ZalvoError with the program's message when the print cannot start.
    static void printReport(const std::shared_ptr<ReportPages>& designed, QPrinter& printer);
    static void printReport(const LaidOutReport& report, QPrinter& printer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class ZoomMode { Fit, Actual, Width };
    void showPage(int page);
    void applyZoom();
    void preparePrinter(QPrinter& printer) const;
    // With a file printer chosen, the file to print to this time; false when the user cancels.
    bool askPrintFileName();
    QString askFileName(const FileQuestion& question);

    void showPages(std::shared_ptr<ReportPages> pages);
    // Shows the report laid out for the paper of the printer chosen (as designed when none is).
    void followPaper();

    std::shared_ptr<ReportPages> designed_; // the report as laid out for its own page
    std::shared_ptr<ReportPages> pages_;    // the pages shown: designed_, or designed_ on the chosen paper
    int pageCount_ = 0;
    int page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::Width;
    QScrollArea* scroll_ = nullptr;
    PreviewPage* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    std::optional<PrinterChoice> printerChoice_; // nothing until the user has set a printer up
    std::optional<PrinterChoice>* keptChoice_ = nullptr;
};
