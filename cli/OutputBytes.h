#pragma once

#include <string>
#include <string_view>

// Writes an output of zalvo-cli (a workbook) as the program writes its outputs: whole or not at all,
// never over one of the data files. Throws EFileError with the program's message.
void writeOutputBytes(const std::string& path, std::string_view bytes);
