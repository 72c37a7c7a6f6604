/*
 * Holds the one table that ties each command name to its usage text, its summary and the function
 * that runs it. The help reads the table through allCommands and a command line is resolved
 * through findCommand, so an entry added to the table is reachable from both. The two flags at the
 * end of an entry default to false. A command such as venta sets the first, because it writes
 * data, while titular sets both, because without arguments it only shows the holder.
 */
#include "cli/Commands.h"

// New commands are added here and in a Command<Name>.cpp of their own.
static const Command commands[] = {
    {"verificar", "FICHERO...",
     "lee cada fichero de tabla y muestra sus registros y campos (en Fiscal.DATA, también los datos fiscales "
     "cuyo movimiento ya no está)",
     runVerificar},
    {"exportar", "FICHERO [--punto-y-coma] [--xlsx SALIDA]",
     "escribe la tabla como CSV en UTF-8 en la salida estándar (con ; y coma decimal si se pide), o como "
     "hoja de "
     "cálculo en SALIDA",
     runExportar},
    {"existencias", "[--producto P] [--csv]", "lo que queda de cada ingreso y de cada producto",
     runExistencias},
#ifdef ZALVO_CLI_INFORME
    {"informe", "INFORME PARÁMETROS --pdf F",
     "saca un informe (movimientos AÑO, ingresos o gastos DESDE HASTA, productos AÑO) en PDF", runInforme},
#endif
    {"gasto", "FECHA DESCRIPCION IMPORTE", "anota un gasto en Movimientos.DATA", runGasto, true},
    {"otro-ingreso", "FECHA DESCRIPCION IMPORTE", "anota otro ingreso en Movimientos.DATA", runOtroIngreso,
     true},
    {"ingreso-producto", "FECHA PRODUCTO CANTIDAD", "anota el ingreso de un producto del catálogo",
     runIngresoProducto, true},
    {"venta", "FECHA N CANTIDAD PRECIO", "vende del movimiento N (1 = el primero del fichero)", runVenta,
     true},
    {"importar", "FICHERO.csv [--aunque-repetidos]",
     "añade a Movimientos.DATA los movimientos de un CSV de exportar (también guardado de nuevo por una "
     "hoja de cálculo)",
     runImportar, true},
    {"copias", "[FICHERO]",
     "las copias guardadas de Movimientos.DATA, Productos.DATA, Titular.DATA y Fiscal.DATA, de la más nueva "
     "a "
     "la más antigua",
     runCopias},
    {"restaurar", "COPIA",
     "vuelve a poner una copia de la carpeta copias (guardando antes la versión actual)", runRestaurar, true},
    {"producto", "NOMBRE U|K", "añade un producto al catálogo Productos.DATA", runProducto, true},
    {"titular",
     "[--nif NIF --nombre \"APELLIDOS, NOMBRE\" --actividad B01 [--epigrafe CÓDIGO] --iva reagp|general "
     "--irpf directa|objetiva]",
     "muestra o cambia el titular de los libros fiscales (Titular.DATA)", runTitular, true, true},
    {"apuntes", "AÑO [--trimestre 1T|2T|3T|4T]",
     "ventas, otros ingresos y gastos del año con su número N y sus datos fiscales; marca lo que falta",
     runApuntes},
    {"fiscal",
     "N [--nif NIF] [--nombre TEXTO] [--factura TEXTO] [--concepto CÓDIGO] [--tipo-iva TIPO] [--cuota-iva "
     "IMPORTE] [--compensacion 12|10,5] [--importe-compensacion IMPORTE] [--retencion TIPO] "
     "[--importe-retencion IMPORTE] [--borrar]",
     "pone o borra los datos fiscales del movimiento N en Fiscal.DATA", runFiscal, true},
#ifdef ZALVO_CLI_GRAFICO
    {"grafico", "TIPO DESDE",
     "totales por año de DESDE a DESDE+9 (ingresos [--clase C], gastos, productos --producto P; --png F)",
     runGrafico},
#endif
    {"resultado", "[--desde AÑO] [--hasta AÑO] [--csv]",
     "ingresos (ventas y otros), gastos y diferencia de cada año, diez años como mucho", runResultado},
    {"libros", "AÑO [--hasta 1T|2T|3T|4T] [--salida CARPETA]",
     "escribe los libros registro del año (del 1 de enero al final del trimestre) en el formato de la "
     "Agencia "
     "Tributaria y muestra su ruta",
     runLibros},
    {"trimestre", "AÑO 1T|2T|3T|4T [--csv]",
     "las casillas [08] a [11] del modelo 130 (agricultura) del trimestre, o el 2 % de los ingresos en "
     "módulos",
     runTrimestre},
};

// The span looks straight into the static array, so it stays valid for the whole run and nobody
// has to free it. Its length depends on the build: informe and grafico are present only when their
// macros are defined.
std::span<const Command> allCommands() {
    return commands;
}

// Compares the characters of the whole name, so case matters and an abbreviation such as "verif"
// finds nothing. The pointer returned belongs to the table and must not be deleted.
const Command* findCommand(const std::string& name) {
    for (const Command& command : commands)
        if (name == command.name)
            return &command;
    // Also the answer for informe or grafico in a build without them, so the caller has to test
    // for null before using run.
    return nullptr;
}
