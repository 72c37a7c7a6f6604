#pragma once

#include <string>

#include "fiscal/books/BookInputs.h"

// The books' inputs from the data folder `folder`: the holder of Titular.DATA (empty parts when there is
// none, so that the books' checks list what is missing) and every sale, other income and expense of
// Movimientos.DATA, numbered by its place in the file, with the fiscal details stored for it in
// Fiscal.DATA. A part of a detail left empty takes its default (the type's concept, amounts from their
// rates); details merely offered for a description are not used: the books hold what the farmer gave.
// A sale, other income or expense without a date is refused (BookRefused listing them). Files that
// cannot be read whole throw ZalvoError naming them.
BookInputs loadBookInputs(const std::string& folder);
