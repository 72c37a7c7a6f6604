/*
 * Turns a number into text by a format of sections separated by ';'. A section is parsed into
 * literal prefix and suffix, digit counts and a grouping flag; the magnitude is rounded as decimal
 * text, and render trims, pads and groups that text. The sign is settled before rendering, which
 * works on magnitudes alone. Whether a value counts as zero is judged after rounding to the first
 * section's decimals, so -0.0001 under ",0.000" shows no minus sign.
 */
#include "widgets/DisplayFormat.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Decimals between the minimum and the maximum are shown only as far as they are not trailing
// zeros.
struct Section {
    QString prefix;
    QString suffix;
    int minimumIntegerDigits = 0;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool grouping = false;
};

bool isNumberCharacter(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

Section parseSection(const QString& text) {
    Section section;
    qsizetype first = 0;
    while (first < text.size() && !isNumberCharacter(text[first]))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isNumberCharacter(text[last - 1]))
        --last;
    section.prefix = text.left(first);
    section.suffix = text.mid(last);
    bool decimals = false;
    for (QChar c : text.mid(first, last - first)) {
        if (c == u'.')
            decimals = true;
        else if (c == u',')
            section.grouping = true;
        else if (decimals) {
            ++section.maximumDecimals;
            // A '0' makes the places before it mandatory too: ".#0" always shows two decimals,
            // ".0#" one or two.
            if (c == u'0')
                section.minimumDecimals = section.maximumDecimals;
        } else if (c == u'0')
            ++section.minimumIntegerDigits;
    }
    return section;
}

// The magnitude in plain digits with the given decimals, '.' as the point. The number is first taken to
// 15 significant digits and rounded from that decimal text, so 2.675 shows as 2.68 as a person expects.
QString roundedDigits(double magnitude, int decimals) {
    if (!std::isfinite(magnitude))
        return QString::number(magnitude);
    char buffer[32];
    // One digit, the point, 14 digits and the exponent. 2.675 becomes "267500000000000" with
    // pointAt 1; for two decimals the digit after "267" is a 5, giving "268" and then "2.68".
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    int pointAt = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    if (pointAt <= 0) {
        // 0.05 has pointAt -1, so two zeros go in front and the point follows the first of them.
        digits.insert(0, std::size_t(1 - pointAt), '0');
        pointAt = 1;
    }
    const std::size_t keep = static_cast<std::size_t>(pointAt) + static_cast<std::size_t>(decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        // The carry ran through every digit: 9.99 at one decimal goes from "99" to "00" to "100",
        // and the point moves one place right to give "10.0".
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++pointAt;
        } else {
            ++digits[i - 1];
        }
    }
    QString result = QString::fromStdString(digits);
    if (decimals > 0)
        result.insert(pointAt, u'.');
    return result;
}

QString render(double magnitude, const Section& section, const RegionalSettings& regional) {
    QString digits = roundedDigits(magnitude, section.maximumDecimals);
    QString integer = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1);
    while (fraction.size() > section.minimumDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Without a '0' before the point, 0.5 under "#.##" shows no leading zero.
    if (integer == u"0" && section.minimumIntegerDigits == 0)
        integer.clear();
    while (integer.size() < section.minimumIntegerDigits)
        integer.prepend(u'0');
    // Works from the right, so earlier insertions don't disturb later positions; stopping above 0
    // avoids a leading separator.
    if (section.grouping)
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, QChar::fromLatin1(regional.thousandSeparator));
    QString number = integer;
    if (!fraction.isEmpty())
        number += QChar::fromLatin1(regional.decimalSeparator) + fraction;
    return section.prefix + number + section.suffix;
}

bool roundsToZero(double magnitude, const Section& section) {
    const QString digits = roundedDigits(magnitude, section.maximumDecimals);
    for (QChar c : digits)
        if (c != u'0' && c != u'.')
            return false;
    return true;
}

} // namespace

QString formatWithDisplayFormat(double value, const QString& format, const RegionalSettings& regional) {
    const QStringList texts = format.split(u';');
    const Section positive = parseSection(texts.value(0));
    const double magnitude = std::fabs(value);
    if (texts.size() > 2 && roundsToZero(magnitude, positive))
        return render(0, parseSection(texts[2]), regional);
    if (value < 0 && !roundsToZero(magnitude, positive)) {
        // An empty negative section, as in "0.00;;0", falls back to '-' before the positive one.
        if (texts.size() > 1 && !texts[1].isEmpty())
            return render(magnitude, parseSection(texts[1]), regional);
        return u'-' + render(magnitude, positive, regional);
    }
    return render(magnitude, positive, regional);
}
