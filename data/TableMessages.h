#pragma once

// The Spanish messages of the data layer, exactly as the user sees them.
inline constexpr const char* msgClosedDataSet =
    "No se puede realizar esta operación en una fuente de datos cerrada";
inline constexpr const char* msgOpenDataSet =
    "No se puede realizar esta operación en una fuente de datos abierta";
inline constexpr const char* msgEmptyDataSet =
    "No se puede realizar esta operación en una fuente de datos vacía";
inline constexpr const char* msgNotEditingOrInserting =
    "La fuente de datos no está en modo de edición o inserción";
inline constexpr const char* msgNotEditing = "Dataset is not in edit mode.";
inline constexpr const char* msgFieldNotFound = "Campo '%s' no encontrado";
inline constexpr const char* msgReadOnlyField = "No se puede modificar el campo '%s'";
inline constexpr const char* msgBookmarkOutOfRange =
    "Bookmark counter is out of range. Please close and reopen table.";
inline constexpr const char* msgInvalidDate = "'%s' no es una fecha válida";
inline constexpr const char* msgInvalidInteger = "'%s' no es un valor entero válido";
inline constexpr const char* msgInvalidFloat = "'%s' no es un valor de coma flotante válido";
inline constexpr const char* msgInvalidFloatForField =
    "'%s' no es un valor de coma flotante válido para el campo '%s'";
inline constexpr const char* msgInvalidIntegerForField =
    "'%s' no es un valor entero válido para el campo '%s'";
inline constexpr const char* msgInvalidValueForField = "Valor inválido para el campo '%s'";
inline constexpr const char* msgCannotCreateFile = "No se puede crear el archivo %s";
inline constexpr const char* msgCannotOpenFile = "No se puede abrir el archivo %s";
inline constexpr const char* msgWriteError = "Error de escritura";
inline constexpr const char* msgReadError = "Error de lectura del archivo %s";
inline constexpr const char* msgUnknownFieldType = "Unknown field type (%s) in CSV file. (%s)";
inline constexpr const char* msgListIndexOutOfBounds = "Indice de lista fuera de rango (%d)";
inline constexpr const char* msgNotARegularDataFile =
    "%s no es un archivo de datos normal (es una carpeta, un dispositivo o una tubería). No se ha guardado "
    "nada.";
inline constexpr const char* msgReadOnlyDataFile =
    "El archivo %s es de solo lectura. No se ha guardado nada; quítele la protección contra escritura para "
    "guardar en él.";
inline constexpr const char* msgNotATableFile =
    "El archivo %s no es un archivo de datos de Zalvo (no tiene la sección de definiciones de campos). No se "
    "ha guardado nada, para no sustituir lo que contiene.";
inline constexpr const char* msgLayoutFieldDiffers =
    "El archivo %s no tiene los campos de Zalvo: el campo %s es %s y debería ser %s. No se ha guardado nada.";
inline constexpr const char* msgLayoutFieldMissing =
    "El archivo %s no tiene los campos de Zalvo: le falta el campo %s, %s. No se ha guardado nada.";
inline constexpr const char* msgLayoutFieldExtra =
    "El archivo %s no tiene los campos de Zalvo: le sobra el campo %s, %s. No se ha guardado nada.";
inline constexpr const char* msgNotFiniteValue =
    "El campo %s tiene un valor que no es un número finito. No se ha guardado nada.";
inline constexpr const char* msgCutDataFile =
    "está cortado: su última línea termina a medias, sin fin de línea; no se guardará nada sobre él";
inline constexpr const char* msgCutDataFileNotSaved =
    "El archivo %s está cortado: su última línea termina a medias, sin fin de línea. No se ha guardado "
    "nada, para no hacer permanente lo que le falta. Puede volver a una copia de la carpeta copias con "
    "zalvo-copias o con «zalvo-cli restaurar COPIA» (la lista de copias, con «zalvo-cli copias»); tenga en "
    "cuenta que una copia puede no tener los últimos movimientos.";
