/*
 * Holds the texts from which the data layer builds its error messages. A text with %s or %d is a
 * pattern for formatMessage, which the table file's reader and writer call with the values in the
 * order of the marks, so a reworded text must keep that order. Names and texts taken from a table
 * are turned from Windows-1252 into UTF-8 before they go in. Some texts are whole sentences, while
 * others are lower-case clauses that another text takes as its %s.
 */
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
// In English, as are msgBookmarkOutOfRange and msgUnknownFieldType.
inline constexpr const char* msgNotEditing = "Dataset is not in edit mode.";
inline constexpr const char* msgFieldNotFound = "Campo '%s' no encontrado";
inline constexpr const char* msgReadOnlyField = "No se puede modificar el campo '%s'";
inline constexpr const char* msgBookmarkOutOfRange =
    "Bookmark counter is out of range. Please close and reopen table.";
inline constexpr const char* msgInvalidDate = "'%s' no es una fecha válida";
inline constexpr const char* msgInvalidInteger = "'%s' no es un valor entero válido";
inline constexpr const char* msgInvalidFloat = "'%s' no es un valor de coma flotante válido";
// Takes the text that failed first and the field second, as msgInvalidIntegerForField does.
inline constexpr const char* msgInvalidFloatForField =
    "'%s' no es un valor de coma flotante válido para el campo '%s'";
inline constexpr const char* msgInvalidIntegerForField =
    "'%s' no es un valor entero válido para el campo '%s'";
inline constexpr const char* msgInvalidValueForField = "Valor inválido para el campo '%s'";
inline constexpr const char* msgCannotCreateFile = "No se puede crear el archivo %s";
inline constexpr const char* msgCannotOpenFile = "No se puede abrir el archivo %s";
inline constexpr const char* msgWriteError = "Error de escritura";
inline constexpr const char* msgReadError = "Error de lectura del archivo %s";
// The first %s is the type name that was read, the second the whole definition it stood in.
inline constexpr const char* msgUnknownFieldType = "Unknown field type (%s) in CSV file. (%s)";
// The index arrives already turned into text, so %d is filled from a string. It counts from 0: a
// definition with three items reports 3 when its fourth is asked for.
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
// Four values in this order: the file, the field, what the field is in the file and what it should
// be.
inline constexpr const char* msgLayoutFieldDiffers =
    "El archivo %s no tiene los campos de Zalvo: el campo %s es %s y debería ser %s. No se ha guardado nada.";
inline constexpr const char* msgLayoutFieldMissing =
    "El archivo %s no tiene los campos de Zalvo: le falta el campo %s, %s. No se ha guardado nada.";
inline constexpr const char* msgLayoutFieldExtra =
    "El archivo %s no tiene los campos de Zalvo: le sobra el campo %s, %s. No se ha guardado nada.";
// Raised while the records are being written, before the file is committed; %s is the field's
// name.
inline constexpr const char* msgNotFiniteValue =
    "El campo %s tiene un valor que no es un número finito. No se ha guardado nada.";
inline constexpr const char* msgPartlyReadNotSaved =
    "El archivo %s no se pudo leer entero. No se ha guardado nada, para no perder lo que no se pudo leer. "
    "Cierre esta ventana, arregle el archivo o ponga en su lugar una copia buena, y vuelva a abrir la "
    "ventana: entonces se leerá de nuevo.";
// %s: the file, its line.
inline constexpr const char* msgLooseText =
    "la línea %s tiene texto fuera de comillas, que no se lee (cada valor va entre comillas dobles)";
// Takes two values, the file and then the line, where msgLooseText takes the line alone.
inline constexpr const char* msgLooseTextNotSaved =
    "El archivo %s no se pudo leer entero: la línea %s tiene texto fuera de comillas, que no se lee (cada "
    "valor va entre comillas dobles). No se ha guardado nada, para no perder ese texto. Póngalo entre "
    "comillas con un editor de texto, o ponga en su lugar una copia buena, y vuelva a abrir la ventana.";
// How a file is cut (see CutFiles.h), as the messages below say it.
inline constexpr const char* msgCutInsideLine = "su última línea termina a medias, sin fin de línea";
// The two cases look alike because the writer drops the comma after the last record's last value.
// With two fields holding "a" and NULL, the last line is "a", and its line end; without that line
// end it also looks like a line cut before its second value.
inline constexpr const char* msgCutAfterComma =
    "su última línea termina en una coma, sin fin de línea: puede ser una línea cortada justo después de "
    "una coma, o un último registro con el último campo vacío que perdió su fin de línea. Si ese registro "
    "está entero (compárelo con la copia más reciente), abra el archivo con un editor de texto y pulse "
    "Intro al final de la última línea: con su fin de línea se leerá como entero";
// The writer keeps a comma after the last value of a record that another one follows. With two
// fields, "a","b", announces a further line, while "a","b" is the last.
inline constexpr const char* msgCutAfterLineEnd =
    "su última línea de registro termina en la coma que solo llevan las líneas seguidas de otra: faltan "
    "las líneas que la seguían";
// The header is complete once its field-name line is reached, which is also when walkHeader
// returns true.
inline constexpr const char* msgCutInsideHeader =
    "termina antes de acabar su cabecera (la versión, las definiciones de los campos y la línea de sus "
    "nombres)";
// %s: how it is cut.
inline constexpr const char* msgCutDataFile = "está cortado: %s; no se guardará nada sobre él";
// Feminine, to agree with a version or copy; msgCutDataFile says the same of a file. Both take one
// of the msgCut clauses above.
inline constexpr const char* msgCutVersion = "está cortada: %s";
// %s: the file, how it is cut.
inline constexpr const char* msgCutDataFileNotSaved =
    "El archivo %s está cortado: %s. No se ha guardado nada, para no hacer permanente lo que le falta. "
    "Puede volver a una copia de la carpeta copias con zalvo-copias o con «zalvo-cli restaurar COPIA» (la "
    "lista de copias, con «zalvo-cli copias»); tenga en cuenta que una copia puede no tener los últimos "
    "movimientos.";

// Versions of a data file (the file or a kept copy) and their restore. %s: the data file's name; the
// reader's message.
inline constexpr const char* msgVersionOtherFields = "sus campos no son los de %s";
inline constexpr const char* msgVersionUnreadable = "no se puede leer entera: %s";
// %s: the copy named, why not.
inline constexpr const char* msgCannotRestore = "No se puede restaurar %s: %s. No se ha cambiado nada.";
// Why not; %s, where it is, the copies folder's name.
inline constexpr const char* msgRestoreNotACopyName =
    "no es el nombre de una copia (como Movimientos-2026-12-15T10-31-07.DATA)";
// Like the other reasons here, a clause without capital or full stop, because msgCannotRestore
// sets it after a colon and adds the full stop itself.
inline constexpr const char* msgRestoreCopiesFolderIsLink =
    "la carpeta %s es un enlace simbólico, no una carpeta propia de esta carpeta de datos";
inline constexpr const char* msgRestoreNoCopiesFolder = "no hay carpeta %s";
inline constexpr const char* msgRestoreOnlyFromCopies = "solo se restauran copias de la carpeta %s";
inline constexpr const char* msgRestoreCopyMissing = "no existe en la carpeta %s";
inline constexpr const char* msgRestoreNotARegularFile = "no es un archivo normal";
// A whole sentence that names the copy itself, so it is not a reason to put into msgCannotRestore.
inline constexpr const char* msgCopyChangedWhileRead =
    "La copia %s ha cambiado mientras se leía. No se ha cambiado nada.";
