/*
 * Turns widget text into what the books keep and back, trimming typed input before checking it and
 * reporting what it cannot accept as a ZalvoError that quotes the culprit.
 */
#include "fiscal/ui/FiscalText.h"

#include "data/Errors.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"

QString utf8Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

FileText keptText(const QString& typed, const char* what) {
    const std::string utf8 = typed.trimmed().toStdString();
    if (const auto outside = firstCharacterOutsideWindows1252(utf8))
        throw ZalvoError(std::string(what) + " lleva el carácter «" + *outside +
                         "», que los archivos no pueden guardar.");
    return FileText::fromUtf8(utf8);
}

std::optional<double> typedRate(const QString& typed, const char* what) {
    QString text = typed.trimmed();
    // Blank input ends here, so the caller can tell "no rate" from a typed 0.
    if (text.isEmpty())
        return std::nullopt;
    // The parser is told to expect a point, so "10,5" reaches it as "10.5".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto value = parseDecimal(text.toStdString(), '.');
    if (!value)
        throw ZalvoError(std::string("El ") + what + " «" + typed.toStdString() + "» no es un número.");
    return value;
}
