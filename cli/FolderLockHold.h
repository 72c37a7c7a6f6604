#pragma once

#include "cli/FolderHold.h"

// The program's folder lock (".zalvo.lock", the same file the windows hold) for zalvo-cli, with the lock of
// every folder where a data file linked from the working folder really lives.
std::unique_ptr<FolderHold> takeFolderWithProgramLock(std::string& refusal);
