/*
 * Converts text between Windows-1252 and UTF-8 through ICU, finds the first character the code
 * page lacks and counts UTF-8 characters. Both conversions return pure ASCII unchanged without
 * calling ICU. The search relies on utf8ToWindows1252 writing '?' for a missing character, so the
 * substitute and the search must change together.
 */
#include "data/Windows1252.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <unicode/ucnv.h>

namespace {

// Lets unique_ptr close the converter on every way out, exceptions included.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openWindows1252() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-1252", &status));
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 converter unavailable");
    return converter;
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    // Pure ASCII needs no conversion: most texts of a farm are.
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return std::string(bytes);
    // A Windows-1252 byte takes at most three bytes in UTF-8, as the euro sign does (80 becomes E2
    // 82 AC); the extra byte leaves room for ICU's terminator, which the resize below drops.
    std::string out(bytes.size() * 3 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("utf-8", "windows-1252", out.data(), static_cast<int32_t>(out.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 conversion failed");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    if (ascii)
        return std::string(utf8);
    Converter target = openWindows1252();
    UErrorCode status = U_ZERO_ERROR;
    // Characters outside the code page become '?', never a failure.
    ucnv_setSubstChars(target.get(), "?", 1, &status);
    // ICU calls return at once when status already holds a failure, so each step starts from a
    // clear one.
    status = U_ZERO_ERROR;
    UConverter* source = ucnv_open("utf-8", &status);
    if (U_FAILURE(status))
        throw std::runtime_error("utf-8 converter unavailable");
    Converter sourceOwner(source);
    // No character takes more bytes in Windows-1252 than in UTF-8, so the input's length is
    // enough.
    std::string out(utf8.size() + 1, '\0');
    char* outPtr = out.data();
    const char* inPtr = utf8.data();
    // With null pivot pointers ICU uses its own intermediate buffer, which requires the whole
    // input in one call with reset and flush both true.
    ucnv_convertEx(target.get(), source, &outPtr, out.data() + out.size(), &inPtr, utf8.data() + utf8.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 conversion failed");
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

std::optional<std::string> firstCharacterOutsideWindows1252(std::string_view utf8) {
    static const std::string notUtf8 = "\uFFFD"; // the replacement character, as UTF-8
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // ASCII is skipped, a real '?' included, so a "?" from the conversion below can only be
        // the substitute.
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Bytes 80 to BF only continue a character, so one found in lead position gets length 0
        // and is reported as not UTF-8, as is a character cut off by the end of the text.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > utf8.size())
            return notUtf8;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(utf8[at + i]) & 0xC0) != 0x80)
                return notUtf8;
        const std::string_view character = utf8.substr(at, length);
        // The converter puts '?' in place of what the code page lacks.
        if (utf8ToWindows1252(character) == "?")
            return std::string(character);
        at += length;
    }
    return std::nullopt;
}

std::size_t utf8Characters(std::string_view utf8) {
    // Counts the bytes that do not continue a character, so E2 82 AC counts as one; the text is
    // not validated.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
