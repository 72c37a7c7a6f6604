#pragma once

// The message of a movement whose date is empty when a report needs it as a date.
inline constexpr const char* msgInvalidVariantConversion = "Conversión de variante inválida";

// The products report run without its catalogue table (a program error).
inline constexpr const char* msgReportWithoutProducts = "Falta la tabla de productos del informe";

// A file offered as a saved report that is not one (or no longer whole).
inline constexpr const char* msgNotAReportFile = "El archivo %s no es un informe de Zalvo o está dañado.";

// A print that cannot start.
inline constexpr const char* msgNoPrinter =
    "No se puede imprimir: no hay ninguna impresora disponible. Elija una impresora o un archivo en "
    "«Configurar impresora».";
inline constexpr const char* msgCannotPrint = "No se puede imprimir en la impresora %s.";
inline constexpr const char* msgCannotPrintToFile = "No se puede imprimir en el archivo %s.";

// Sums of finite amounts can still pass the largest number; the report says so instead of printing "INF".
inline constexpr const char* msgReportSumTooLarge =
    "Una suma del informe \"%s\" es demasiado grande para imprimirla.";
inline constexpr const char* msgProductSumTooLarge =
    "La cantidad de %s en el informe \"Informe Productos\" es demasiado grande para imprimirla.";

// A page asked of a report that does not have it (a fault of the caller, never of the user's data).
inline constexpr const char* msgPageOutsideReport = "El informe no tiene la página %s.";
