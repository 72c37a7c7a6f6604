#pragma once

#include <vector>

#include "data/Errors.h"
#include "fiscal/books/BookInputs.h"

// A book the tax agency's import would refuse: its message lists every movement to mend.
class BookRefused : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// Checks, before anything is written, what the holder and the movements of the book (1 January of
// `year` to the end of quarter `lastQuarter`) could break of the books' design: the NIF forms, the
// activity, the concepts, the dates, the texts' lengths, the amounts' sizes, the IVA and compensation
// rates and that their amounts add up, and the NIF where an invoice must carry one. Throws BookRefused
// naming the holder's faults and each faulty movement by number, date and description, one line each.
void checkBook(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
               int lastQuarter, Day today);
