#pragma once

#include <memory>
#include <string>

#include "reports/core/ReportLayout.h"

class OutputFile;

// A PDF of laid-out pages, each written out (compressed) as it is added, so memory does not grow with the
// pages; in the standard PDF fonts (Helvetica for Arial, Courier for Courier New: their metric twins) in
// WinAnsi encoding, so nothing is shaped or embedded.
// Every text sits where the painter puts it: its box aligned as the layout placed it, its baseline one
// font ascent below the box's top. The file is an output (see OutputFile): the name is checked when the
// document starts, the new file is renamed over it by finish(), and a document dropped before finish()
// leaves the name untouched. Throws OutputFile's EFileError ("No se puede crear el archivo ...", "Error de
// escritura") when it cannot write.
class ReportPdfDocument {
public:
    // A page of `pageWidth` by `pageHeight` mm; each laid-out page is drawn from its top-left corner.
    ReportPdfDocument(const std::string& fileName, const std::string& title, double pageWidth,
                      double pageHeight, const std::string& workingFolder = ".");
    ~ReportPdfDocument();
    ReportPdfDocument(const ReportPdfDocument&) = delete;
    ReportPdfDocument& operator=(const ReportPdfDocument&) = delete;

    // Pages added after this are drawn `scale` times their size (0 < scale <= 1), from the paper's
    // top-left corner: for a report laid out on a page 1/scale times the paper's size.
    void setScale(double scale);
    void addPage(const LaidOutPage& page);
    void finish();

private:
    struct Document;
    std::unique_ptr<Document> document_;
};
