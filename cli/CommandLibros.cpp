#include "cli/BookCommands.h"
#include "cli/Commands.h"
#include "data/LocalDay.h"
#include "fiscal/books/LoadBookInputs.h"

// libros AÑO [--hasta 1T|2T|3T|4T] [--salida CARPETA]: the books of the working folder's farm.
int runLibros(CommandContext& context) {
    return runLibrosWith(context, loadBookInputs("."), localToday());
}
