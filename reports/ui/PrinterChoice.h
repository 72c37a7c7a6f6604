#pragma once

#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QString>

// What the user chose in the printer setup: the printer (or a file to print to), copies, range, page
// layout. It is kept apart from any QPrinter, so that every print starts on a fresh printer: a print
// that failed to start leaves its printer "active" for good, refusing every later change.
struct PrinterChoice {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString printerName;
    QString outputFileName;
    int copies = 1;
    bool collate = true;
    QPageLayout pageLayout;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PageOrder pageOrder = QPrinter::FirstPageFirst;
    QPrinter::PrintRange range = QPrinter::AllPages;
    QPageRanges pages; // with the range PageRange: "2-3" or "1,3-5"

    static PrinterChoice of(const QPrinter& printer);
    void applyTo(QPrinter& printer) const;
};
