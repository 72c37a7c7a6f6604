/*
 * Loads each table file named in the arguments, prints one line with its records and fields, and
 * reports its faults on stderr. A file has to load, pass the cut rule if it is held to it, and
 * carry no loose text before its summary is printed. The fiscal check comes after that, so a file
 * with orphan details shows both its summary and its faults, while an earlier fault takes the
 * summary's place.
 */
#include <exception>
#include <filesystem>
#include <ostream>

#include "cli/Commands.h"
#include "cli/TableFile.h"
#include "data/CutFiles.h"
#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"
#include "entries/core/MovementFile.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/FolderFiles.h"
#include "fiscal/core/Holder.h"

namespace {

// Only the data files and their kept copies are held to the cut rule; other table files are only read.
bool heldToCutRule(const std::string& fileName) {
    // The folder plays no part, only the last component of the path, so a data file or a kept copy
    // is recognised wherever it lies.
    const std::string name = std::filesystem::path(fileName).filename().string();
    return KeptCopies::keepsCopiesOf(name) || KeptCopies::parseCopyFileName(name).has_value();
}

// The details of Fiscal.DATA whose movement is no longer in the Movimientos.DATA beside it, and a holder
// the books could not use, are faults of the file: listed, never passed over.
int checkFiscalFile(const std::string& fileName, CommandContext& context) {
    // Files other than the holder and the fiscal details pass with exitOk. The result of
    // loadHolder is not used: an unusable holder shows up as an exception, which runVerificar
    // catches.
    const std::filesystem::path path(fileName);
    const std::string name = path.filename().string();
    const std::string folder = path.parent_path().string();
    if (name == DataFiles::Holder) {
        loadHolder(folder);
        return exitOk;
    }
    if (name != DataFiles::FiscalDetails)
        return exitOk;
    TMemTable movements("TablaMovimientos");
    reloadMovements(movements, folderFile(folder, DataFiles::Movements));
    // Has to come before the comparison, because movements absent from this table would make their
    // details look orphaned.
    requireWholeFile(movements, DataFiles::Movements);
    const std::vector<FiscalDetail> orphans = orphanDetails(movementRows(movements), loadDetails(folder));
    // The ordinal is shown from the second equal movement on: 2 adds " (el 2.º igual)", 1 adds
    // nothing.
    for (const FiscalDetail& orphan : orphans)
        context.err << fileName << ": datos fiscales sin su movimiento en " << DataFiles::Movements << ": "
                    << describedMovement(orphan.movement)
                    << (orphan.ordinal > 1 ? " (el " + std::to_string(orphan.ordinal) + ".º igual)" : "")
                    << (orphan.taxId.empty() ? "" : ", NIF " + orphan.taxId) << "\n";
    return orphans.empty() ? exitOk : exitFailed;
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
    // Thrown outside the loop's try, so it reaches the caller as a usage error and not as the
    // fault of one file.
    if (context.args.empty())
        throw UsageError("verificar necesita al menos un fichero");
    // Only ever changed to exitFailed, so a good file after a bad one does not hide the failure.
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
            // Flushed before anything goes to err, so that the summary comes before the fiscal
            // faults of the same file when both streams share a terminal.
            context.out.flush();
            if (checkFiscalFile(fileName, context) != exitOk)
                status = exitFailed;
        } catch (const std::exception& error) {
            context.out.flush();
            context.err << fileName << ": " << error.what() << "\n";
            status = exitFailed;
        }
    }
    return status;
}
