/*
 * Holds the Spanish texts shown to the user as constants, most with %s slots that must be filled
 * in the order in which they stand. A lone % is a plain percent sign, so these are not printf
 * formats: printf would read the "% d" in "% de la base" as a conversion. Limits and validation
 * numbers written into the wording do not follow the constants of the code and must be edited by
 * hand.
 */
#pragma once

// The texts of the tax books, the quarter and the yearly result, in Spanish as the user reads them.
namespace book_messages {

inline constexpr const char* refusedHeader = "No se ha escrito el libro: corrija antes estos datos.";
inline constexpr const char* holderPrefix = "Titular";

inline constexpr const char* holderNif = "el NIF «%s» no tiene la forma de un NIF (validación 2)";
inline constexpr const char* holderName = "falta el nombre (APELLIDOS, NOMBRE) o tiene una barra «/»";
inline constexpr const char* holderActivity =
    "la actividad «%s» no es una de B01 a B06 ni de A01 a A05 (validación 16 de ingresos, 17 de gastos)";
// The second slot takes a reason, headingMissing or headingTooLong, which completes the sentence.
inline constexpr const char* holderHeading =
    "el grupo o epígrafe del IAE «%s» %s (validación 16 de ingresos, 17 de gastos)";
inline constexpr const char* headingMissing = "falta: una actividad A lo necesita";
inline constexpr const char* headingTooLong = "tiene más de 4 caracteres";

inline constexpr const char* undatedMovements =
    "Estos movimientos no tienen fecha y ningún libro puede recogerlos: póngasela en «Modificar Apuntes».";

inline constexpr const char* yearBefore1900 =
    "No se ha escrito el libro: una hoja de cálculo no guarda como fechas las anteriores a 1900 (año %s).";
inline constexpr const char* futureDate = "la fecha es posterior a hoy (validación %s)";
// Slots: the NIF, then the book whose validation it breaks.
inline constexpr const char* otherNif = "el NIF «%s» no tiene la forma de un NIF (validación 2 de %s)";
// The 3.000,00 repeats simplifiedInvoiceLimit from BookLines.h, so the two must change together.
inline constexpr const char* missingNif =
    "falta el NIF %s: una factura sin él no puede pasar de 3.000,00 (validación %s)";
// Slots: the name of the text, then its greatest length.
inline constexpr const char* tooLong = "%s tiene más de %s caracteres (validación 4)";
inline constexpr const char* incomeConcept =
    "el concepto de ingreso «%s» no es uno de I01 a I09 (validación 10 de ingresos)";
inline constexpr const char* expenseConcept =
    "el concepto de gasto «%s» no es uno de los del libro de gastos (validación 11 de gastos)";
// Kept apart from expenseConcept so that an empty code is not quoted as «».
inline constexpr const char* expenseConceptMissing = "falta el concepto de gasto (validación 11 de gastos)";
inline constexpr const char* g06Ended =
    "el concepto G06 solo vale hasta el primer trimestre de 2024: use G45 o G46 (validación 11 de gastos)";
inline constexpr const char* amountTooLarge =
    "%s no cabe en el libro (como mucho 9.999.999.999,99; validación 3)";
inline constexpr const char* rateTooLarge = "%s no cabe en el libro (menos de 100 %; validación 3)";
inline constexpr const char* compensationRate =
    "la compensación es del %s %: solo puede ser del 12 % o del 10,5 % (validación 39 de ingresos)";
// Slots: the amount, the rate, the base. An amount of 120 fits a rate of 12 on a base of 1000.
inline constexpr const char* compensationAmount =
    "la compensación %s no es el %s % de la base %s (validación 21 de ingresos)";
inline constexpr const char* compensationNotSale = "solo una venta lleva compensación";
// A book line has a single pair of IVA cells, and addIncomeLines gives it to the compensation, so
// IVA on the same sale would not appear.
inline constexpr const char* compensationAndIva = "una venta no lleva a la vez compensación e IVA";
inline constexpr const char* reagpSaleIva =
    "en el régimen especial (REAGP) una venta lleva compensación, no IVA";
inline constexpr const char* ivaAmount = "la cuota de IVA %s no es el %s % de la base %s (validación %s)";
inline constexpr const char* ivaRate = "el tipo de IVA del %s % no vale el %s (validación %s)";

// Slots: the size of the book, then the limit in bytes, which must agree with the 4 MB in the
// text.
inline constexpr const char* tooBig =
    "No se ha escrito el libro: ocupa %s bytes y la importación de la Agencia Tributaria admite como mucho "
    "4 MB (%s bytes). Entregue el libro por otra vía o consulte a su gestoría.";
inline constexpr const char* tooManyRows =
    "No se ha escrito el libro: tiene %s líneas y una hoja de cálculo admite como mucho %s.";
inline constexpr const char* workbookFailed =
    "No se puede escribir el libro (error %s de libxlsxwriter): no se ha escrito nada.";

// Slots: first year, last year and their count with both ends included, so 2010 to 2020 makes 11.
inline constexpr const char* tooManyYears = "El resultado abarca como mucho diez años (%s a %s son %s).";

} // namespace book_messages
