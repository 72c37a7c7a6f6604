#pragma once

#include "cli/FolderHold.h"

// The program's folder lock (".zalvo.lock", the same file the windows hold) for zalvo-cli.
std::unique_ptr<FolderHold> takeFolderWithProgramLock(std::string& refusal);
