#pragma once

// What an entry step is about to store in a numeric field, refused when the file could not hold it:
// a value that is not finite (a product or a sum past the largest double) throws ZalvoError naming the
// field, and the step changes nothing.
double storableNumber(double value, const char* fieldName);

inline constexpr const char* msgNumberTooLarge =
    "El valor que se guardaría en %s es demasiado grande para un número. No se ha guardado nada.";
