#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Commands.h"
#include "cli/CsvCells.h"
#include "cli/TableFile.h"
#include "cli/XlsxExport.h"
#include "data/Errors.h"
#include "data/OutputFile.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"

namespace {

struct ExportArguments {
    std::string file;
    CsvStyle style;
    std::optional<std::string> workbook;
};

ExportArguments readArguments(const std::vector<std::string>& args) {
    ExportArguments read;
    bool semicolons = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--punto-y-coma")
            semicolons = true;
        else if (args[i] == "--xlsx" && i + 1 < args.size())
            read.workbook = args[++i];
        else if (args[i].starts_with("--"))
            throw UsageError("opción desconocida de exportar: " + args[i]);
        else
            files.push_back(args[i]);
    }
    if (files.size() != 1)
        throw UsageError("exportar necesita exactamente un fichero");
    if (semicolons && read.workbook)
        throw UsageError("--punto-y-coma es para el CSV; la hoja de cálculo (--xlsx) no lo necesita");
    read.file = files[0];
    if (semicolons)
        read.style = CsvStyle::semicolons();
    return read;
}

void writeCsv(const TMemTable& table, const CsvStyle& style, std::ostream& out) {
    std::string row(utf8ByteOrderMark);
    for (int f = 0; f < table.FieldCount(); ++f) {
        if (f > 0)
            row.push_back(style.separator);
        appendCsvCell(row, guardedAgainstFormula(windows1252ToUtf8(table.Fields(f).FieldName())),
                      style.separator);
    }
    row += "\r\n";
    out << row;

    // Right after a load the row order is the file's order, which is the storage order.
    const int records = table.RecordCount();
    for (int r = 0; r < records; ++r) {
        row.clear();
        for (int f = 0; f < table.FieldCount(); ++f) {
            if (f > 0)
                row.push_back(style.separator);
            appendCsvCell(row, csvCellText(table.Fields(f), table.valueAt(r, f), style), style.separator);
        }
        row += "\r\n";
        out << row;
    }
}

// The sheet is named after the table, not the file: a copy's name is too long for a sheet, may hold
// characters a sheet name may not, or not be UTF-8.
std::string sheetNameOf(const TMemTable& table) {
    const auto hasLayout = [&table](const std::vector<FieldDef>& layout) {
        if (static_cast<std::size_t>(table.FieldCount()) != layout.size())
            return false;
        for (std::size_t f = 0; f < layout.size(); ++f)
            if (table.Fields(static_cast<int>(f)).FieldName() != layout[f].name)
                return false;
        return true;
    };
    if (hasLayout(RecordLayouts::movement()))
        return "Movimientos";
    if (hasLayout(RecordLayouts::product()))
        return "Productos";
    return "Tabla";
}

} // namespace

// The whole file is read before anything is written, so a file that fails to load gives no output.
// A workbook is an output: a name it may not replace is refused before the work starts.
int runExportar(CommandContext& context) {
    const ExportArguments arguments = readArguments(context.args);
    if (arguments.workbook)
        refuseOutputName(*arguments.workbook, ".");
    const auto table = loadTableFile(arguments.file);
    if (arguments.workbook) {
        const std::string bytes = xlsxWorkbookOf(*table, sheetNameOf(*table));
        OutputFile workbook(*arguments.workbook, ".");
        workbook.write(bytes);
        workbook.commit();
        return exitOk;
    }
    writeCsv(*table, arguments.style, context.out);
    context.out.flush();
    if (!context.out)
        throw EFileError(msgWriteError);
    return exitOk;
}
