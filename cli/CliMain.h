#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/FolderHold.h"

// The whole of zalvo-cli behind main(): options, dispatch, messages and exit status.
// `-C DIR` as the first option changes the process's working folder before the command runs.
// A command that writes data first takes the folder through `takeFolder` (when given) and, holding it,
// removes the temporary files a killed save left there, as the program does at start-up; a refused
// folder ends the command with exit status 1 before any file is touched. A failed save of such a command
// adds to its message that nothing was saved. Everything written to `err`, and what a command lists on
// `out` (all but a CSV), shows its control characters escaped (shownOnTerminal).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const TakeFolder& takeFolder = {});

// The usage text printed by --help and after a usage error.
std::string usageText();
