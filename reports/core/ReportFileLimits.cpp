/*
 * Finds the bounds of a printed report by walking every band and element of the four templates.
 * Two small lambdas fold each string and each font into running extremes, and elements that print
 * a value also add the longest text that value can take. The bands a page can hold follow at the
 * end from the largest page side and the lowest band. The result is built on the first request and
 * shared from then on, so a changed template or field size moves the bounds without an edit here.
 */
#include "reports/core/ReportFileLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/ValueText.h"
#include "reports/core/ReportTemplates.h"

namespace {

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx: "año" takes
// 4 bytes and counts as 3.
std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The longest text a number can print as: the 15-digit form of the widest finite values.
std::size_t longestNumberText() {
    // The candidates are negative so that the minus sign is counted, and lie at the ends of the
    // range, where the exponent needs three digits.
    std::size_t longest = 0;
    for (const double value :
         {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min(),
          -std::numeric_limits<double>::min()})
        longest = std::max(longest, formatGeneral15(value).size());
    return longest;
}

// The longest text the field of that name prints, in the rows the templates are bound to.
std::size_t longestFieldText(const std::string& name) {
    for (const auto* layout : {&RecordLayouts::movement(), &RecordLayouts::productReport()})
        for (const FieldDef& field : *layout) {
            if (field.name != name)
                continue;
            switch (field.type) {
            case FieldType::String:
                return field.size; // one character a byte
            case FieldType::Date:
                // A four-digit year with a two-digit month and day makes the date as long as it
                // gets.
                return formatDate(*makeDay(9999, 12, 31)).size();
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::BCD:
                return longestNumberText();
            default:
                // The lowest 64-bit value has a sign and 19 digits, 20 characters, so it covers
                // narrower integers too.
                return std::to_string(std::numeric_limits<std::int64_t>::min()).size();
            }
        }
    // Zero for an unknown name leaves the caller's maximum unchanged.
    return 0;
}

ReportFileLimits derive() {
    const std::vector<ReportTemplate> templates = {ReportTemplates::movements(), ReportTemplates::income(),
                                                   ReportTemplates::expenses(), ReportTemplates::products()};
    ReportFileLimits limits;
    // Starts at the largest double because the default of 0 would win every std::min.
    limits.smallestPointSize = std::numeric_limits<double>::max();
    const auto text = [&](const std::string& value) {
        limits.longestText = std::max(limits.longestText, characters(value));
    };
    const auto font = [&](const FontFace& face) {
        text(face.family);
        limits.smallestPointSize = std::min(limits.smallestPointSize, face.pointSize);
        limits.largestPointSize = std::max(limits.largestPointSize, face.pointSize);
    };
    double tallestPage = 0;
    // Divides the page size below, so each template band needs a height above zero. With a 297 mm
    // page and a lowest band of 5 mm, 59.4 rounds up to 60 and the extra band makes 61.
    double lowestBand = std::numeric_limits<double>::max();
    for (const ReportTemplate& report : templates) {
        text(report.name);
        text(report.reportTitle);
        text(report.dataSetName);
        font(report.font);
        tallestPage = std::max({tallestPage, report.page.height, report.page.width}); // either orientation
        for (const ReportBand& band : report.bands) {
            text(band.name);
            text(band.linkBand);
            lowestBand = std::min(lowestBand, band.height);
            limits.elementsPerBand = std::max(limits.elementsPerBand, band.elements.size());
            for (const ReportElement& element : band.elements) {
                text(element.name);
                text(element.text);
                font(element.font);
                // The element's own text, counted above, is here a field name or a formula; what
                // gets printed in its place can be longer.
                if (element.kind == ElementKind::DataText)
                    limits.longestText = std::max(limits.longestText, longestFieldText(element.text));
                else if (element.kind == ElementKind::Expression)
                    limits.longestText = std::max(limits.longestText, longestNumberText());
                else if (element.kind == ElementKind::SystemDate)
                    limits.longestText =
                        std::max(limits.longestText, longestFieldText(MovementFieldName::Fecha));
            }
        }
    }
    // A band that does not fit starts a page of its own, so a page holds one band more than fits.
    limits.bandsPerPage = static_cast<std::size_t>(std::ceil(tallestPage / lowestBand)) + 1;
    return limits;
}

} // namespace

const ReportFileLimits& reportFileLimits() {
    static const ReportFileLimits limits = derive();
    return limits;
}
