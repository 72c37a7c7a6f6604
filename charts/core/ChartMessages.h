#pragma once

// The chart computation's own Spanish messages (the data layer's ones live in data/TableMessages.h).
inline constexpr const char* msgInvalidVariantConversion = "Conversión de variante inválida";
