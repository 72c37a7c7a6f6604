#pragma once

#include <string>
#include <string_view>

// Spanish tax identification numbers: a DNI (8 digits and a control letter), a NIE (X, Y or Z, 7 digits
// and a control letter; K, L and M take the same letter on their 7 digits) or the NIF of an entity (a
// letter, 7 digits and a control digit or letter). The form is the books' (9 characters, no separators).

// The number in the books' form: blanks, hyphens, dots and slashes dropped, letters in capitals.
std::string normalizedTaxId(std::string_view typed);

// Empty when `taxId` (already normalized) is a valid number; otherwise why not, in Spanish.
std::string taxIdProblem(std::string_view taxId);

// Whether the number is a natural person's (DNI or NIE and the K, L, M forms).
bool isPersonTaxId(std::string_view taxId);

// The form the books' validation 2 asks of a NIF: nine capital letters or digits, no separators, a letter
// first or last and the seven in between digits. Control letters are taxIdProblem's.
bool hasNifForm(std::string_view nif);

// normalizedTaxId, then throws ZalvoError("El NIF X no es válido: ...") when it is wrong.
std::string checkedTaxId(std::string_view typed);
