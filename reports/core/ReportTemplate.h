#pragma once

#include <string>
#include <vector>

// A banded report template as plain data: page, bands and printed elements, in millimetres.

enum class BandKind { Title, ColumnHeader, Detail, Summary };
enum class ElementKind {
    Label,      // prints its caption
    DataText,   // prints the display text of one field of the current row
    Expression, // prints the value of an expression (only "SUM(Table.FIELD)" is used)
    SystemDate, // prints today's date in the short date format
};
enum class TextAlignment { Left, Right, Center };

struct FontFace {
    std::string family = "Arial";
    double pointSize = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontFace&) const = default;
};

struct FrameLines {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

struct ReportElement {
    std::string name;
    ElementKind kind = ElementKind::Label;
    std::string text; // the caption (UTF-8), the field name or the expression
    double x = 0;     // from the band's left edge
    double top = 0;   // from the band's top edge
    double width = 0;
    double height = 0;
    TextAlignment alignment = TextAlignment::Left;
    FontFace font;
    bool autoSize = true; // takes the width of its text on one line, keeping its aligned edge
};

struct ReportBand {
    std::string name;
    BandKind kind = BandKind::Detail;
    double height = 0;
    FrameLines frame;
    std::string linkBand; // a band that must fit on the page together with this one
    std::vector<ReportElement> elements;
};

struct PageSetup {
    double width = 210;
    double height = 297;
    double marginTop = 10;
    double marginBottom = 10;
    double marginLeft = 10;
    double marginRight = 10;

    double contentWidth() const { return width - marginLeft - marginRight; }
};

struct ReportTemplate {
    std::string name = "QuickRep1";
    std::string reportTitle; // caption of the preview window and document name of a print job
    std::string dataSetName = "TablaMovTemp";
    PageSetup page;
    FontFace font;
    bool printIfEmpty = true;
    std::vector<ReportBand> bands;

    const ReportBand* findBand(BandKind kind) const;
    const ReportBand* findBand(const std::string& name) const;
};
