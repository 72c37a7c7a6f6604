#include <exception>
#include <ostream>

#include "cli/Commands.h"
#include "cli/TableFile.h"
#include "data/TMemTable.h"
#include "data/Windows1252.h"

namespace {

std::string summaryLine(const std::string& fileName, const TMemTable& table) {
    const int records = table.RecordCount();
    std::string line =
        fileName + ": " + std::to_string(records) + (records == 1 ? " registro" : " registros");
    if (table.FieldCount() == 0)
        return line + "; sin campos";
    line += "; campos ";
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (i > 0)
            line += ", ";
        line += windows1252ToUtf8(table.Fields(i).FieldName());
    }
    return line;
}

} // namespace

// Every file is checked even after one fails; a failure shows as "FICHERO: message" on stderr.
int runVerificar(CommandContext& context) {
    if (context.args.empty())
        throw UsageError("verificar necesita al menos un fichero");
    int status = exitOk;
    for (const std::string& fileName : context.args) {
        try {
            const auto table = loadTableFile(fileName);
            context.out << summaryLine(fileName, *table) << "\n";
        } catch (const std::exception& error) {
            context.out.flush();
            context.err << fileName << ": " << error.what() << "\n";
            status = exitFailed;
        }
    }
    return status;
}
