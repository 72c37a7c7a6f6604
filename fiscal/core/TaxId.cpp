/*
 * Normalizes and checks Spanish tax numbers. checkedTaxId strips the typed text with
 * normalizedTaxId, then taxIdProblem picks the rule by the first character: a person's number
 * takes its letter from a remainder by 23, an entity's takes a digit or letter from a weighted
 * digit sum. An empty problem text means the number is valid. isPersonTaxId and hasNifForm look at
 * the form alone and compute no control character.
 */
#include "fiscal/core/TaxId.h"

#include <cctype>

#include "data/Errors.h"

namespace {

constexpr std::string_view personLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::string_view entityLetters = "ABCDEFGHJNPQRSUVW";
constexpr std::string_view entityControlLetters = "JABCDEFGHI";

// Empty text is not a number, so it gives false.
bool allDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

// Expects digits only; its callers pass seven or eight, which fit even a 32-bit long.
long number(std::string_view digits) {
    long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// 12345678 leaves 14 when divided by 23, and position 14, counted from 0, is Z: 12345678Z.
char personLetter(long value) {
    return personLetters[static_cast<std::size_t>(value % 23)];
}

// The control of an entity's number: digits in odd places doubled (their digits added), the rest added.
int entityControl(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int digit = digits[i] - '0';
        // i counts from 0, so the even indexes are the odd places. For 1234567 the sum is
        // 2+2+6+4+1+6+5 = 26 and the control is 4.
        if (i % 2 == 0) {
            digit *= 2;
            digit = digit / 10 + digit % 10;
        }
        sum += digit;
    }
    // The outer remainder turns 10 into 0 when the sum ends in 0.
    return (10 - sum % 10) % 10;
}

} // namespace

std::string normalizedTaxId(std::string_view typed) {
    std::string out;
    for (const char c : typed) {
        if (c == ' ' || c == '-' || c == '.' || c == '/')
            continue;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes outside ASCII can be.
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isPersonTaxId(std::string_view taxId) {
    return taxId.size() == 9 && (allDigits(taxId.substr(0, 8)) ||
                                 std::string_view("XYZKLM").find(taxId[0]) != std::string_view::npos);
}

std::string taxIdProblem(std::string_view taxId) {
    // The length comes first: the indexing and substr calls below rely on nine characters.
    if (taxId.size() != 9)
        return "debe tener 9 caracteres (8 cifras y una letra, o una letra, 7 cifras y un carácter de "
               "control)";
    const char first = taxId[0];
    const char last = taxId[8];
    if (allDigits(taxId.substr(0, 8))) {
        const char expected = personLetter(number(taxId.substr(0, 8)));
        return last == expected ? std::string() : std::string("la letra de control debería ser ") + expected;
    }
    if (!allDigits(taxId.substr(1, 7)))
        return "las posiciones 2 a 8 deben ser cifras";
    const std::string_view digits = taxId.substr(1, 7);
    if (first == 'X' || first == 'Y' || first == 'Z') {
        // X, Y and Z stand for a leading 0, 1 and 2: Y1234567 is reckoned as 11234567, which
        // leaves 10 and so takes X.
        const char expected = personLetter((first - 'X') * 10000000L + number(digits));
        return last == expected ? std::string() : std::string("la letra de control debería ser ") + expected;
    }
    if (first == 'K' || first == 'L' || first == 'M') {
        const char expected = personLetter(number(digits));
        return last == expected ? std::string() : std::string("la letra de control debería ser ") + expected;
    }
    if (entityLetters.find(first) == std::string_view::npos)
        return std::string("no empieza por una letra de NIF (") + first + ")";
    const int control = entityControl(digits);
    // Control 4 can be written as 4 or as D, the letter at index 4.
    const char digit = static_cast<char>('0' + control);
    const char letter = entityControlLetters[static_cast<std::size_t>(control)];
    // Some kinds of entity always take the letter, some always the digit; the rest take either.
    const bool letterOnly = std::string_view("KPQRSNW").find(first) != std::string_view::npos;
    const bool digitOnly = std::string_view("ABEH").find(first) != std::string_view::npos;
    if ((last == digit && !letterOnly) || (last == letter && !digitOnly))
        return {};
    return std::string("el carácter de control debería ser ") + (letterOnly ? letter : digit);
}

bool hasNifForm(std::string_view nif) {
    if (nif.size() != 9)
        return false;
    for (const char c : nif)
        if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
    // A letter at either end is enough, and both ends may be letters; nine digits alone are
    // refused.
    const bool letterFirst = nif.front() >= 'A' && nif.front() <= 'Z';
    const bool letterLast = nif.back() >= 'A' && nif.back() <= 'Z';
    return allDigits(nif.substr(1, 7)) && (letterFirst || letterLast);
}

std::string checkedTaxId(std::string_view typed) {
    std::string taxId = normalizedTaxId(typed);
    const std::string problem = taxIdProblem(taxId);
    if (!problem.empty())
        throw ZalvoError("El NIF " + std::string(typed) + " no es válido: " + problem + ".");
    return taxId;
}
