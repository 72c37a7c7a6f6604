/*
 * Carries printer settings from one QPrinter to another: of() copies them out as plain values and
 * applyTo() sets them on a different printer, so the printer that was configured need not be kept.
 */
#include "reports/ui/PrinterChoice.h"

PrinterChoice PrinterChoice::of(const QPrinter& printer) {
    PrinterChoice choice;
    choice.format = printer.outputFormat();
    choice.printerName = printer.printerName();
    choice.outputFileName = printer.outputFileName();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    choice.pageLayout = printer.pageLayout();
    choice.duplex = printer.duplex();
    choice.colorMode = printer.colorMode();
    choice.pageOrder = printer.pageOrder();
    choice.range = printer.printRange();
    choice.pages = printer.pageRanges();
    return choice;
}

void PrinterChoice::applyTo(QPrinter& printer) const {
    // The format or printer is selected first, so that the settings after it land on the engine
    // that will print.
    if (format == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFileName);
    } else {
        printer.setPrinterName(printerName);
    }
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    printer.setPageLayout(pageLayout);
    printer.setDuplex(duplex);
    printer.setColorMode(colorMode);
    printer.setPageOrder(pageOrder);
    printer.setPrintRange(range);
    // The page list counts only with PageRange; otherwise the printer keeps its own.
    if (range == QPrinter::PageRange)
        printer.setPageRanges(pages);
}
