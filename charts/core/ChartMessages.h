#pragma once

// The chart computation's own Spanish messages (the data layer's ones live in data/TableMessages.h).
inline constexpr const char* msgInvalidVariantConversion = "Conversión de variante inválida";
// A year whose movements add up past the largest number: the chart would show a bar of infinity.
inline constexpr const char* msgYearTotalTooLarge =
    "El total del año %s es demasiado grande para representarlo en el gráfico.";
