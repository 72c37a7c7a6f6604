#pragma once

#include <string>
#include <string_view>

// The file's text encoding of binary values: 4 characters (32..95) for every 3 bytes.
std::string encodeSixBit(std::string_view bytes);
std::string decodeSixBit(std::string_view text);
