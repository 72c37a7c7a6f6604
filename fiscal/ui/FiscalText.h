#pragma once

#include <QString>

#include <optional>
#include <string>

#include "data/FileText.h"

// The window's texts and the tables' Windows-1252 texts meet here only.
QString utf8Text(const std::string& utf8);
// A typed text as the files keep it; a character Windows-1252 cannot hold is refused (ZalvoError naming
// `what`), never changed.
FileText keptText(const QString& typed, const char* what);
// A typed rate: empty is none; "10,5" and "10.5" are the same. Throws ZalvoError for anything else.
std::optional<double> typedRate(const QString& typed, const char* what);
