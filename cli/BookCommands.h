#pragma once

#include <string>

#include "cli/Commands.h"
#include "fiscal/books/BookInputs.h"

// libros AÑO [--hasta 1T|2T|3T|4T] [--salida CARPETA]: writes the year's books from 1 January to the end
// of the quarter (the whole year by default) into CARPETA (the data folder by default) and prints the
// file's path. A book the checks refuse writes nothing and ends with the list of movements to mend.
int runLibrosWith(CommandContext& context, const BookInputs& inputs, Day today);

// trimestre AÑO 1T|2T|3T|4T [--csv]: the quarter's figures (modelo 130 section II, or the modules'
// payment for objective estimation).
int runTrimestreWith(CommandContext& context, const BookInputs& inputs);
