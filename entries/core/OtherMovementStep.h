#pragma once

#include <string>
#include <string_view>

#include "data/FileText.h"

class CopyKeeper;
class TMemTable;

// Records another income ("O") or an expense ("G"): the date typed as `dateText`, the description
// (cut to 40 characters) and the amount, then saves the whole table to `fileName`.
// An invalid date or a failed save raises its error and leaves the table as it was.
void recordOtherMovement(TMemTable& movements, std::string_view dateText, const FileText& description,
                         double amount, const FileText& typeCode, const std::string& fileName,
                         CopyKeeper& keeper);
