/*
 * Converts text between UTF-8 and Windows-1252; fromBytes checks nothing, so its caller must know
 * the encoding.
 */
#include "data/FileText.h"

#include "data/Windows1252.h"

FileText FileText::fromBytes(std::string bytes) {
    FileText text;
    text.text_ = std::move(bytes);
    return text;
}

FileText FileText::fromUtf8(std::string_view utf8) {
    return fromBytes(utf8ToWindows1252(utf8));
}

std::string FileText::toUtf8() const {
    return windows1252ToUtf8(bytes());
}
