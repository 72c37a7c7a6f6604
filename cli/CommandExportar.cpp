#include <ostream>

#include "cli/Commands.h"
#include "cli/CsvCells.h"
#include "cli/TableFile.h"
#include "data/Errors.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"

// The whole file is read before anything is written, so a file that fails to load gives no output.
int runExportar(CommandContext& context) {
    if (context.args.size() != 1)
        throw UsageError("exportar necesita exactamente un fichero");
    const auto table = loadTableFile(context.args[0]);

    std::string row;
    for (int f = 0; f < table->FieldCount(); ++f) {
        if (f > 0)
            row.push_back(',');
        appendCsvCell(row, guardedAgainstFormula(windows1252ToUtf8(table->Fields(f).FieldName())));
    }
    row += "\r\n";
    context.out << row;

    // Right after a load the row order is the file's order, which is the storage order.
    const int records = table->RecordCount();
    for (int r = 0; r < records; ++r) {
        row.clear();
        for (int f = 0; f < table->FieldCount(); ++f) {
            if (f > 0)
                row.push_back(',');
            appendCsvCell(row, csvCellText(table->Fields(f), table->ValueAt(r, f)));
        }
        row += "\r\n";
        context.out << row;
    }
    context.out.flush();
    if (!context.out)
        throw EFileError(msgWriteError);
    return exitOk;
}
