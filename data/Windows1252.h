#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts are kept as Windows-1252 bytes, as stored; these convert at the edges (screen, CSV export).
std::string windows1252ToUtf8(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes '?'.
std::string utf8ToWindows1252(std::string_view utf8);
// The first character of a UTF-8 text that Windows-1252 cannot hold, as UTF-8 (U+FFFD for bytes that
// are not UTF-8); none when the whole text can be stored as it is.
std::optional<std::string> firstCharacterOutsideWindows1252(std::string_view utf8);
// The characters of a UTF-8 text (not its bytes), for widths on screen and in sheets and for lengths.
std::size_t utf8Characters(std::string_view utf8);
