/*
 * Lists the kept copies of the data files and restores one of them. The listing counts the records
 * of the current file, then sets each copy's count against it; without an argument it does so for
 * all the kept files. Restoring looks the copy up by name, puts it back through the context's
 * keeper and reports the name under which the replaced version was kept, if there is one.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/TextColumns.h"
#include "data/CopyRestore.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TableMessages.h"

namespace {

std::string stampText(const KeptCopies::Stamp& stamp) {
    std::string text = formatDate(stamp.day) + " ";
    const int second = stamp.secondOfDay;
    // Splits the second of the day into hours, minutes and seconds: 3725 gives 1, 62 % 60 = 2 and
    // 5, shown as "01:02:05".
    for (const int part : {second / 3600, second / 60 % 60, second % 60}) {
        // The text ends in a space only before the hours, so the colon goes before the minutes and
        // the seconds.
        if (text.back() != ' ')
            text += ':';
        if (part < 10)
            text += '0';
        text += std::to_string(part);
    }
    return text;
}

void listCopiesOf(const std::string& dataFileName, std::ostream& out) {
    // Empty when the current file cannot be read whole; the copies are still listed, but without
    // differences.
    const auto now = currentRecords(".", dataFileName);
    out << "Copias de " << dataFileName << " (ahora "
        << (now ? std::to_string(*now) + (*now == 1 ? " registro" : " registros") : "no se puede leer entero")
        << "):\n";
    const auto copies = describeCopies(".", dataFileName);
    if (copies.empty()) {
        out << "  ninguna\n";
        return;
    }
    TextColumns table({false, false, true, true, true});
    table.add({"Copia", "Fecha", "Bytes", "Registros", "Diferencia"});
    for (const CopyDescription& described : copies) {
        // A count is shown only for a copy that could be read; otherwise the cell tells a cut copy
        // from a damaged one.
        std::string records = described.records ? std::to_string(*described.records)
                              : described.cut   ? "cortada"
                                                : "dañada";
        std::string difference;
        // Needs both counts. A copy with 15 records against 12 now shows "+3", one with 10 shows
        // "-2" and an equal one "0"; only the plus sign has to be added by hand.
        if (described.records && now) {
            const int change = *described.records - *now;
            if (change > 0)
                difference = '+';
            difference += std::to_string(change);
        }
        table.add({described.copy.fileName, stampText(described.copy.stamp),
                   std::to_string(described.copy.size), records, difference});
    }
    out << table.text();
}

} // namespace

// Newest first, with what each copy holds against the file as it is now.
int runCopias(CommandContext& context) {
    if (context.args.size() > 1)
        throw UsageError("copias admite como mucho un fichero");
    std::vector<std::string> files(std::begin(DataFiles::kept), std::end(DataFiles::kept));
    if (context.args.size() == 1) {
        // Checked before anything is listed, so a name without kept copies ends as a usage error
        // with no partial output.
        if (!KeptCopies::keepsCopiesOf(context.args[0]))
            throw UsageError("copias es para Movimientos.DATA, Productos.DATA, Titular.DATA o Fiscal.DATA");
        files = {context.args[0]};
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            context.out << "\n";
        listCopiesOf(files[i], context.out);
    }
    // The flush pushes out buffered text, so that a failed write shows in the stream's state here
    // and becomes an error instead of a successful exit.
    context.out.flush();
    if (!context.out)
        throw EFileError(msgWriteError);
    return exitOk;
}

int runRestaurar(CommandContext& context) {
    if (context.args.size() != 1)
        throw UsageError("restaurar necesita exactamente una copia");
    // The copy is looked up before anything is replaced.
    const KeptCopies::Copy copy = findCopy(".", context.args[0]);
    const auto kept = restoreCopy(".", copy, context.keeper);
    context.out << "Restaurada la copia " << copy.fileName << " en " << copy.dataFileName << ".";
    // A name comes back only when there was a version to keep, so the way back is mentioned only
    // if it exists.
    if (kept)
        context.out << " La versión que había se ha guardado como " << KeptCopies::folderName << "/" << *kept
                    << ", por si quiere volver a ella.";
    context.out << "\n";
    return exitOk;
}
