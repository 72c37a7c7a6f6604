#pragma once

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class CopyKeeper;

// Exit statuses of zalvo-cli, the same for every command.
enum ExitStatus : int {
    exitOk = 0,
    exitFailed = 1, // a file could not be read or the output could not be written
    exitUsage = 2,  // the command line itself is wrong
};

// A command line the program cannot act on; the caller shows the message and the usage text.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command gets: its own arguments (the command name left out), where to write, and the copy
// keeper its saves go through.
struct CommandContext {
    std::vector<std::string> args;
    std::ostream& out;
    std::ostream& err;
    CopyKeeper& keeper;
};

// One command of zalvo-cli. `run` returns the exit status; it throws UsageError for wrong arguments
// and ZalvoError (or any std::exception) for a failure that ends the whole command.
struct Command {
    const char* name;
    const char* arguments; // as shown in the usage text, e.g. "FICHERO..."
    const char* summary;   // one line, Spanish
    int (*run)(CommandContext& context);
    bool writesData = false;            // runs only while it holds the working folder against other copies
    bool readsWithoutArguments = false; // with no arguments it only shows, and holds nothing
};

// Every command, in the order the help lists them. Each lives in its own Command<Name>.cpp.
std::span<const Command> allCommands();
const Command* findCommand(const std::string& name);

int runVerificar(CommandContext& context);
int runExportar(CommandContext& context);
int runExistencias(CommandContext& context);
int runImportar(CommandContext& context);
int runCopias(CommandContext& context);
int runRestaurar(CommandContext& context);
int runInforme(CommandContext& context); // only with the windows built (CommandInforme.cpp)
int runGasto(CommandContext& context);
int runOtroIngreso(CommandContext& context);
int runIngresoProducto(CommandContext& context);
int runVenta(CommandContext& context);
int runProducto(CommandContext& context);
int runTitular(CommandContext& context);
int runApuntes(CommandContext& context);
int runFiscal(CommandContext& context);
int runGrafico(CommandContext& context); // only with the windows built (CommandGrafico.cpp)
int runResultado(CommandContext& context);
int runLibros(CommandContext& context);
int runTrimestre(CommandContext& context);
