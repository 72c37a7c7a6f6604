/*
 * Builds four report templates as plain data. Each starts from base(), which supplies four bands
 * without elements in a fixed order, and then fills them by position through small helpers that
 * set the kind, font, row and sizing of an element. The columns line up only because heading,
 * field and sum are given matching edges by hand, so moving one means moving the others. Each call
 * returns a new template that shares nothing with earlier ones.
 */
#include "reports/core/ReportTemplates.h"

#include "data/RecordLayouts.h"

namespace {

// The two flags are bold and italic, in that order: headings are both, sums only bold.
const FontFace titleFont{"Arial", 18, true, false};
const FontFace dateFont{"Arial", 10, false, false};
const FontFace headingFont{"Arial", 10, true, true};
const FontFace detailFont{"Arial", 9, false, false};
const FontFace sumFont{"Arial", 10, true, false};

constexpr auto Left = TextAlignment::Left;
constexpr auto Right = TextAlignment::Right;
constexpr auto Center = TextAlignment::Center;

// Automatic sizing with left alignment keeps x fixed and lets the caption set the printed width,
// so a longer caption grows to the right.
ReportElement label(const char* name, const char* caption, double x, double top, double width, double height,
                    const FontFace& font) {
    return {name, ElementKind::Label, caption, x, top, width, height, Left, font, true};
}

// The alignment decides which edge stays put. Right at x 176.7 holds the edge at 176.7 + 9.5 =
// 186.2, inside the 190 mm between the default margins, and the date grows leftwards.
ReportElement today(const char* name, double x, TextAlignment alignment) {
    return {name, ElementKind::SystemDate, "", x, 4.2, 9.5, 4.5, alignment, dateFont, true};
}

ReportElement heading(const char* name, const char* caption, double x, double width) {
    return label(name, caption, x, 4.2, width, 4.5, headingFont);
}

// For a Right field the edge to line up is x + width, not x, as the text replaces the designed
// width.
ReportElement field(const char* name, const char* fieldName, double x, double width, TextAlignment alignment,
                    const FontFace& font = detailFont) {
    return {name, ElementKind::DataText, fieldName, x, 2.1, width, 4.5, alignment, font, true};
}

// Sizing is off here, unlike in the other helpers, so the box keeps its width whatever the length
// of the total.
ReportElement sum(const char* name, const char* expression, double x, double width) {
    return {name, ElementKind::Expression, expression, x, 4.2, width, 4.5, Right, sumFont, false};
}

// The settings and bands every template shares; the elements go into the bands afterwards.
ReportTemplate base(double summaryHeight) {
    // The page and the data set name stay at their defaults; that name, TablaMovTemp, is also the
    // table written in the SUM expressions.
    ReportTemplate report;
    report.reportTitle = "InformeMovimiento";
    // The frame flags run top, bottom, left, right. The summary finds its linked band by name, so
    // renaming DetailBand1 in one place alone would drop the link. With a 10.6 mm summary the two
    // need 10.6 + 6.35 = 16.95 mm of free page.
    report.bands = {
        {"QRBand1", BandKind::Title, 10.6, {true, true, true, true}, "", {}},
        {"ColumnHeaderBand1", BandKind::ColumnHeader, 10.6, {false, true, false, false}, "", {}},
        {"DetailBand1", BandKind::Detail, 6.35, {}, "", {}},
        {"SummaryBand1", BandKind::Summary, summaryHeight, {true, true, false, false}, "DetailBand1", {}},
    };
    return report;
}

// Positions in the list base() builds, so both must keep the same order. The enum is unscoped
// because its values serve directly as vector subscripts, which BandKind's cannot.
enum BandIndex { Title, Header, Detail, Summary };

} // namespace

namespace ReportTemplates {

ReportTemplate movements() {
    ReportTemplate report = base(10.6);
    report.bands[Title].elements = {
        label("QRLabel8", "Informe Movimientos", 2.1, 2.1, 64.6, 7.9, titleFont),
        today("QRSysData1", 176.7, Right),
    };
    report.bands[Header].elements = {
        heading("QRLabel2", "Fecha", 2.1, 10.1),         heading("QRLabel3", "Tipo", 21.2, 7.7),
        heading("QRLabel1", "Descripción", 29.6, 19.6),  heading("QRLabel4", "Unidades", 116.4, 15.3),
        heading("QRLabel5", "Vendidas", 133.3, 15.3),    heading("QRLabel6", "Precio Uni.", 150.0, 18.3),
        heading("QRLabel7", "Precio Tot.", 170.4, 18.0),
    };
    // Right edges follow the headings: PrecioUni ends at 150.3 + 18.0 = 168.3, as its heading does
    // at 150.0 + 18.3.
    report.bands[Detail].elements = {
        field("QRDBText1", MovementFieldName::Fecha, 2.1, 10.8, Left),
        field("QRDBText3", MovementFieldName::Tipo, 22.0, 7.4, Center),
        field("QRDBText2", MovementFieldName::Desc, 29.6, 9.3, Left),
        field("QRDBText4", MovementFieldName::Peso, 122.8, 9.0, Right),
        field("QRDBText5", MovementFieldName::Vendido, 133.3, 14.6, Right),
        field("QRDBText6", MovementFieldName::PrecioUni, 150.3, 18.0, Right),
        field("QRDBText7", MovementFieldName::PrecioTot, 170.4, 18.5, Right),
    };
    // Ends at 115.4 + 16.1 = 131.5, close to the PESO column's 122.8 + 9.0 = 131.8, so the total
    // stands under its figures.
    report.bands[Summary].elements = {sum("QRExpr3", "SUM(TablaMovTemp.PESO)", 115.4, 16.1)};
    return report;
}

ReportTemplate income() {
    ReportTemplate report = base(10.6);
    report.bands[Title].elements = {
        label("QRLabel8", "Informe Ingresos", 2.1, 2.1, 51.9, 7.9, titleFont),
        today("QRSysData1", 176.7, Right),
    };
    report.bands[Header].elements = {
        heading("QRLabel2", "Fecha", 2.1, 10.1),         heading("QRLabel1", "Descripción", 29.6, 19.6),
        heading("QRLabel4", "Unidades", 113.2, 15.3),    heading("QRLabel5", "Vendidas", 131.2, 15.3),
        heading("QRLabel6", "Precio Uni.", 147.9, 18.3), heading("QRLabel7", "Precio Tot.", 171.2, 18.0),
    };
    // PESO sits further left than in the movements report, ending at 128.6, so its heading and sum
    // have their own positions too.
    report.bands[Detail].elements = {
        field("QRDBText1", MovementFieldName::Fecha, 2.1, 10.8, Left),
        field("QRDBText2", MovementFieldName::Desc, 29.6, 9.3, Left),
        field("QRDBText4", MovementFieldName::Peso, 119.6, 9.0, Right),
        field("QRDBText5", MovementFieldName::Vendido, 132.3, 14.6, Right),
        field("QRDBText6", MovementFieldName::PrecioUni, 147.1, 18.0, Right),
        field("QRDBText7", MovementFieldName::PrecioTot, 170.4, 18.5, Right),
    };
    report.bands[Summary].elements = {sum("QRExpr3", "SUM(TablaMovTemp.PESO)", 113.2, 16.1)};
    return report;
}

ReportTemplate expenses() {
    ReportTemplate report = base(10.6);
    report.bands[Title].elements = {
        label("QRLabel8", "Informe Gastos", 2.1, 2.1, 46.8, 7.9, titleFont),
        today("QRSysData2", 177.3, Right),
    };
    report.bands[Header].elements = {
        heading("QRLabel2", "Fecha", 2.1, 10.1),
        heading("QRLabel1", "Descripción", 29.6, 19.6),
        heading("QRLabel7", "Cantidad", 169.1, 14.8),
    };
    report.bands[Detail].elements = {
        field("QRDBText1", MovementFieldName::Fecha, 2.1, 10.8, Left),
        field("QRDBText2", MovementFieldName::Desc, 29.6, 9.3, Left),
        field("QRDBText7", MovementFieldName::PrecioTot, 165.1, 18.5, Right),
    };
    // Totals the amounts, not PESO, which this report does not print; its edge at 183.4 meets the
    // column's at 183.6.
    report.bands[Summary].elements = {sum("QRExpr1", "SUM(TablaMovTemp.PRECIOTOT)", 166.2, 17.2)};
    return report;
}

// The summary band gets no elements but still takes its 15.6 mm, so with the linked detail band it
// asks for 21.95 mm.
ReportTemplate products() {
    ReportTemplate report = base(15.6);
    report.bands[Title].elements = {
        label("QRLabel8", "Informe Productos", 2.1, 2.1, 56.9, 7.9, titleFont),
        today("QRSysData1", 170.4, Left),
    };
    report.bands[Header].elements = {
        heading("QRLabel2", "Producto", 2.1, 15.1),
        heading("QRLabel1", "Cantidad", 65.6, 14.8),
    };
    // The quantity ends at 71.4 + 9.5 = 80.9 and the unit starts at 82.5, so the two read as one
    // figure.
    report.bands[Detail].elements = {
        field("QRDBText1", ProductReportFieldName::Producto, 2.1, 18.5, Left),
        field("QRDBText4", ProductReportFieldName::UniKg, 71.4, 9.5, Right,
              FontFace{"Arial", 9, true, false}),
        field("QRDBText2", ProductReportFieldName::TipoUnidad, 82.5, 16.1, Left,
              FontFace{"Arial", 8, false, false}),
    };
    return report;
}

} // namespace ReportTemplates
