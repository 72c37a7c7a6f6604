#include "cli/Commands.h"

// New commands are added here and in a Command<Name>.cpp of their own.
static const Command commands[] = {
    {"verificar", "FICHERO...",
     "lee cada fichero de tabla y muestra sus registros y campos", runVerificar},
    {"exportar", "FICHERO", "escribe la tabla en la salida estándar como CSV en UTF-8", runExportar},
};

std::span<const Command> allCommands() { return commands; }

const Command* findCommand(const std::string& name) {
    for (const Command& command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}
