#pragma once

// The message of a movement whose date is empty when a report needs it as a date.
inline constexpr const char* msgInvalidVariantConversion = "Conversión de variante inválida";
