// The manual page of zalvo-cli against the program's own --help, and the programs' --version.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "tests/data/TempFolder.h"

namespace {

// Environment variables set (or, given null, removed) for the object's life.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The page's text as man shows it, roughly: "\-" is "-" and the font changes are gone.
std::string manPageText() {
    std::ifstream file(ZALVO_CLI_MAN_PAGE);
    std::stringstream text;
    text << file.rdbuf();
    std::string page = std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
    return std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
}

// The first word of each command line of --help, under "Órdenes:" up to the blank line.
std::set<std::string> helpCommands(const std::string& help) {
    std::set<std::string> commands;
    std::istringstream lines(help.substr(help.find("\u00d3rdenes:\n")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty())
        commands.insert(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

// The first word of each entry (the line after .TP or .TQ) of the page's section ÓRDENES.
std::set<std::string> pageCommands(const std::string& page) {
    std::set<std::string> commands;
    std::istringstream lines(page);
    bool inCommands = false;
    bool entry = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0)
            inCommands = line == ".SH \u00d3RDENES";
        else if (inCommands && entry) {
            static const std::regex firstWord(R"re(^\.B[IR]? +"?([a-z][-a-z]*))re");
            std::smatch match;
            if (std::regex_search(line, match, firstWord))
                commands.insert(match[1]);
        }
        entry = inCommands && (line == ".TP" || line == ".TQ");
    }
    return commands;
}

std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> options;
    static const std::regex option(R"((?:^|[\s\[(|;])(--?[a-zA-Z][-a-zA-Z]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1]);
    return options;
}

} // namespace

TEST(CliManualPage, ListsEveryCommandAndOptionOfHelp) {
    const ProgramResult help = runProgram(ZALVO_CLI_PATH, {"--help"}, ".");
    ASSERT_EQ(help.status, 0);
    const std::string page = manPageText();

    const std::set<std::string> commands = helpCommands(help.out);
    EXPECT_GE(commands.size(), 9u) << help.out;
    std::set<std::string> documented = pageCommands(page);
#ifndef ZALVO_CLI_DRAWS
    // A build without Qt Gui (the sanitizer run) has no drawing commands; the page is the package's.
    for (const char* drawing : {"informe", "grafico"})
        EXPECT_EQ(documented.erase(drawing), 1u) << drawing;
#endif
    EXPECT_EQ(documented, commands) << "commands of zalvo-cli.1 against --help";

    const std::set<std::string> pageOptions = optionsIn(page);
    for (const std::string& option : optionsIn(help.out))
        EXPECT_EQ(pageOptions.count(option), 1u) << option << " is missing from zalvo-cli.1";
}

// Answered before any window or lock: with no display to open a window on (where a window program would
// stop at once) each program prints its version, succeeds and leaves no lock in the folder.
TEST(CliVersion, ProgramsPrintTheirVersion) {
    struct Case {
        const char* program;
        const char* expected;
    };
    const Case cases[] = {
        {ZALVO_CLI_PATH, "zalvo-cli " ZALVO_VERSION "\n"},
#ifdef ZALVO_COPIAS_PATH
        {ZALVO_COPIAS_PATH, "zalvo-copias " ZALVO_VERSION "\n"},
#endif
#ifdef ZALVO_PATH
        {ZALVO_PATH, "zalvo " ZALVO_VERSION "\n"},
#endif
    };
    const ScopedEnvironment noDisplay(
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    for (const Case& c : cases) {
        const TempFolder folder;
        const ProgramResult result = runProgram(c.program, {"--version"}, folder.path().string());
        EXPECT_EQ(result.status, 0) << c.program;
        EXPECT_EQ(result.out, c.expected) << c.program;
        EXPECT_EQ(result.err, "") << c.program;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.program;
    }
}
