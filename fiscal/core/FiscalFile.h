#pragma once

#include <string>
#include <vector>

#include "fiscal/core/FiscalDetail.h"

class CopyKeeper;

// Fiscal.DATA in the data folder: one record per detail, in the order they were first given.

// The details, none when the file is missing. A file that does not load whole, or not of the details'
// layout, throws ZalvoError naming it: its details are never taken as none.
std::vector<FiscalDetail> loadDetails(const std::string& folder);
// Replaces the file with `details` through the safe save. The caller holds the folder's lock.
void saveDetails(const std::string& folder, const std::vector<FiscalDetail>& details, CopyKeeper& keeper);
