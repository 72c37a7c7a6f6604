#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The whole of zalvo-cli behind main(): options, dispatch, messages and exit status.
// `-C DIR` as the first option changes the process's working folder before the command runs.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text printed by --help and after a usage error.
std::string usageText();
