#include "cli/BookCommands.h"
#include "cli/Commands.h"
#include "fiscal/books/LoadBookInputs.h"

// trimestre AÑO 1T|2T|3T|4T [--csv]: the quarter of the working folder's farm.
int runTrimestre(CommandContext& context) {
    return runTrimestreWith(context, loadBookInputs("."));
}
