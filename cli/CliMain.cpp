#include "cli/CliMain.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "cli/TextColumns.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/SafeFile.h"

std::string usageText() {
    std::string text = "Uso: zalvo-cli [-C CARPETA] ORDEN ARGUMENTOS...\n\nÓrdenes:\n";
    // The summaries line up after the longest call, counted in characters: "PARÁMETROS" is 11 bytes.
    std::size_t column = 22;
    for (const Command& command : allCommands())
        column = std::max(column, utf8Characters(std::string(command.name) + " " + command.arguments) + 2);
    for (const Command& command : allCommands()) {
        const std::string call = std::string(command.name) + " " + command.arguments;
        text += "  " + call + std::string(column - utf8Characters(call), ' ') + command.summary + "\n";
    }
    text +=
        "\nOpciones:\n"
        "  -C CARPETA            trabaja en CARPETA en lugar de la carpeta actual\n"
        "  -h, --help            muestra esta ayuda\n"
        "  --version             muestra la versión\n"
        "\nEstado de salida: 0 si todo fue bien, 1 si algún fichero no se pudo leer o escribir,\n"
        "2 si la orden está mal escrita.\n"
        "\nHojas de cálculo: para LibreOffice o Excel en español use exportar --punto-y-coma (con comas,\n"
        "los importes se abren como texto). Ida y vuelta: exportar Movimientos.DATA --punto-y-coma >\n"
        "movimientos.csv; ábralo, añada las filas nuevas y borre las que ya estaban (las correcciones, en\n"
        "\"Modificar Apuntes\"); guárdelo como CSV con otro nombre e impórtelo. Las filas iguales a\n"
        "movimientos ya guardados se rehúsan, salvo con --aunque-repetidos.\n";
    return text;
}

namespace {

int usageFailure(std::ostream& err, const std::string& message) {
    err << "zalvo-cli: " << message << "\n\n" << usageText();
    return exitUsage;
}

// A command whose output could not be written (a full disk, a closed pipe) has failed, whatever it did.
int outputWritten(std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (out)
        return status;
    err << "Error de escritura: no se pudo escribir la salida de la orden.\n";
    return exitFailed;
}

bool printsData(const Command& command, const std::vector<std::string>& args) {
    return std::string_view(command.name) == "exportar" ||
           std::find(args.begin(), args.end(), "--csv") != args.end();
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& terminalErr,
           const TakeFolder& takeFolder) {
    // Every message passes here: what a file or an argument holds is quoted in them.
    TerminalTextBuffer errBuffer(terminalErr);
    std::ostream err(&errBuffer);
    std::size_t next = 0;
    if (next < args.size() && (args[next] == "-h" || args[next] == "--help")) {
        out << usageText();
        return outputWritten(out, err, exitOk);
    }
    if (next < args.size() && args[next] == "--version") {
        out << "zalvo-cli " ZALVO_VERSION "\n";
        return outputWritten(out, err, exitOk);
    }
    if (next < args.size() && args[next] == "-C") {
        if (next + 1 >= args.size())
            return usageFailure(err, "falta la carpeta después de -C");
        std::error_code error;
        std::filesystem::current_path(args[next + 1], error);
        if (error) {
            err << "zalvo-cli: no se puede entrar en la carpeta " << args[next + 1] << "\n";
            return exitFailed;
        }
        next += 2;
    }
    if (next >= args.size())
        return usageFailure(err, "falta la orden");

    const Command* command = findCommand(args[next]);
    if (!command)
        return usageFailure(err, "orden desconocida: " + args[next]);

    std::vector<std::string> commandArgs(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end());
    // A CSV goes out byte for byte; anything else on standard output is a listing for a person.
    TerminalTextBuffer listingBuffer(out);
    std::ostream listing(&listingBuffer);
    std::ostream& commandOut = printsData(*command, commandArgs) ? out : listing;
    // A copy of the replaced version that cannot be kept does not stop the save; the user hears of it.
    CopyKeeper keeper(std::chrono::system_clock::now,
                      [&err](const std::string& message) { err << "zalvo-cli: aviso: " << message << "\n"; });
    CommandContext context{std::move(commandArgs), commandOut, err, keeper};
    std::unique_ptr<FolderHold> folderHold;
    const bool writes = command->writesData && !(command->readsWithoutArguments && context.args.empty());
    if (writes && takeFolder) {
        std::string refusal;
        folderHold = takeFolder(refusal);
        if (!folderHold) {
            err << "zalvo-cli: " << refusal << "\n";
            return exitFailed;
        }
    }
    try {
        return outputWritten(commandOut, err, command->run(context));
    } catch (const UsageError& error) {
        return usageFailure(err, error.what());
    } catch (const EFileError& error) {
        // A save that failed left the old file in place; say so, since "Error de escritura" alone does not.
        err << error.what()
            << (writes ? ". No se ha guardado nada: los archivos de datos siguen como estaban." : "") << "\n";
        return exitFailed;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return exitFailed;
    }
}
