/*
 * Packs bytes into printable characters of six bits each, lowest bits first, and unpacks them
 * again. Both directions pass the bits through a small accumulator, with shift tracking how many
 * are left over between steps.
 */
#include "data/SixBitText.h"

#include <cstdint>

std::string encodeSixBit(std::string_view bytes) {
    // Rounded up: 1 byte gives 2 characters, 2 give 3, 3 give 4, and none gives none.
    const std::size_t count = (4 * bytes.size() + 2) / 3;
    std::string out;
    out.reserve(count);
    std::uint16_t accumulator = 0;
    unsigned shift = 0;
    std::size_t next = 0;
    for (std::size_t position = 1; position < count; ++position) {
        // Below 6 leftover bits a new byte is needed; at 6 they fill a character by themselves,
        // which happens after every third byte.
        if (shift < 6) {
            const auto byte = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[next++]));
            accumulator = static_cast<std::uint16_t>((byte << shift) | (accumulator >> 6));
            shift += 2;
        } else {
            shift -= 6;
            accumulator = static_cast<std::uint16_t>(accumulator >> 6);
        }
        out += static_cast<char>((accumulator & 63) + 32);
    }
    // The last character takes the bits still above the six just written. Byte 65 gives 65 & 63 =
    // 1, then 65 >> 6 = 1, so "!!".
    if (count > 0)
        out += static_cast<char>((accumulator >> 6) + 32);
    return out;
}

std::string decodeSixBit(std::string_view text) {
    // Rounded down, so a lone character after a full group of four yields no byte.
    const std::size_t count = (3 * text.size()) / 4;
    std::string out;
    out.reserve(count);
    std::uint16_t accumulator = 0;
    unsigned shift = 0;
    for (char c : text) {
        if (out.size() >= count)
            break;
        const auto bits = static_cast<std::uint16_t>((static_cast<unsigned char>(c) - 32) & 0xFFFF);
        accumulator = static_cast<std::uint16_t>(accumulator | (bits << shift));
        // Six new bits complete a byte once at least 2 are waiting; what exceeds 8 stays for the
        // next one.
        if (shift >= 2) {
            out += static_cast<char>(accumulator & 0xFF);
            accumulator = static_cast<std::uint16_t>(accumulator >> 8);
            shift -= 2;
        } else {
            shift += 6;
        }
    }
    return out;
}
