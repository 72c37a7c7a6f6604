/*
 * Escapes the bytes a terminal could act on, for one string or for a whole stream. shownOnTerminal
 * walks the text, settling ASCII itself and asking sequenceLength about the rest.
 * TerminalTextBuffer gathers output in pending_ and sends it through that function, complete lines
 * at once and an unfinished line on sync.
 */
#include "cli/TerminalText.h"

#include <cstdint>

namespace {

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The smallest code that needs this length. E0 80 AF decodes to 0x2F, below 0x800, so that
    // overlong form is refused.
    std::uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    // Drops the length marker from the lead byte: for C3 A9 the mask is 0x1F, leaving 3, and the
    // loop makes 3 << 6 | 0x29 = 0xE9.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string shownOnTerminal(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if ((byte < 0x20 && !(keepLineEnds && byte == '\n')) || byte == 0x7F)
                appendEscaped(out, byte);
            else
                out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            appendEscaped(out, byte);
            // Skips a single byte, so valid text right after a broken sequence is still kept.
            ++at;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // U+0080..U+009F, the C1 controls (U+009B starts a sequence as ESC [ does).
            appendEscaped(out, static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

TerminalTextBuffer::int_type TerminalTextBuffer::overflow(int_type c) {
    // There is no character to store, and returning eof would report a failure.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    xsputn(&character, 1);
    return c;
}

std::streamsize TerminalTextBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    // Cutting after a line feed cannot split a character, as 0x0A never occurs inside a multibyte
    // UTF-8 sequence. "ab\ncd" sends "ab\n" and holds "cd".
    const auto lastLineEnd = pending_.rfind('\n');
    if (lastLineEnd != std::string::npos) {
        target_ << shownOnTerminal(std::string_view(pending_).substr(0, lastLineEnd + 1), true);
        pending_.erase(0, lastLineEnd + 1);
    }
    return target_ ? count : 0;
}

int TerminalTextBuffer::sync() {
    // A character still incomplete here is escaped byte by byte.
    if (!pending_.empty()) {
        target_ << shownOnTerminal(pending_, true);
        pending_.clear();
    }
    target_.flush();
    return target_ ? 0 : -1;
}
