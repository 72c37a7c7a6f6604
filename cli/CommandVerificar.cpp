#include <exception>
#include <filesystem>
#include <ostream>

#include "cli/Commands.h"
#include "cli/TableFile.h"
#include "data/CutFiles.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"

namespace {

// Only the data files and their kept copies are held to the cut rule; other table files are only read.
bool heldToCutRule(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    return KeptCopies::keepsCopiesOf(name) || KeptCopies::parseCopyFileName(name).has_value();
}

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
            if (heldToCutRule(fileName))
                if (const FileCut cut = tableFileCut(fileName); cut != FileCut::None)
                    throw ZalvoError(formatMessage(msgCutDataFile, {cutDescription(cut)}));
            if (table->looseTextLine() != 0)
                throw ZalvoError(formatMessage(msgLooseText, {std::to_string(table->looseTextLine())}));
            context.out << summaryLine(fileName, *table) << "\n";
        } catch (const std::exception& error) {
            context.out.flush();
            context.err << fileName << ": " << error.what() << "\n";
            status = exitFailed;
        }
    }
    return status;
}
