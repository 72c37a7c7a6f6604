#include "cli/XlsxExport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <xlsxwriter.h>

#include "cli/CsvCells.h"
#include "cli/TextColumns.h"
#include "data/Errors.h"
#include "data/FieldValue.h"
#include "data/FileBytes.h"
#include "data/RecordLayouts.h"
#include "data/ScratchFolder.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"

namespace {

constexpr int sheetRows = 1048576;
constexpr double widestColumn = 60;

// The library's own texts are English; the user reads ours, with the library's number for a report.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ZalvoError("No se puede escribir la hoja de cálculo (error " + std::to_string(error) +
                         " de libxlsxwriter): no se ha escrito nada.");
}

// A sheet cell holds at most this many characters; the library would warn in English and refuse.
constexpr std::size_t longestCellText = 32767;

std::string cellText(const std::string& bytes) {
    std::string text = windows1252ToUtf8(bytes);
    if (utf8Characters(text) > longestCellText)
        throw ZalvoError(
            "Un texto de la tabla es más largo de lo que cabe en una celda de hoja de cálculo (" +
            std::to_string(longestCellText) + " caracteres): no se ha escrito nada.");
    return text;
}

// Money with two decimals at least and quantities with three, both grouped in thousands, never showing
// fewer decimals than the value has (up to the 15 digits the files keep), so that a CSV saved from the
// sheet as shown reads back the same values.
const char* numberFormatOf(const std::string& fieldName) {
    using namespace MovementFieldName;
    if (fieldName == PrecioUni || fieldName == PrecioTot)
        return "#,##0.00##########";
    if (fieldName == Peso || fieldName == Vendido)
        return "#,##0.000#########";
    return nullptr;
}

// The table must leave a row for the header.
void requireRowsFit(int records) {
    if (records >= sheetRows)
        throw ZalvoError("La tabla tiene " + std::to_string(records) +
                         " registros y una hoja de cálculo admite como mucho " +
                         std::to_string(sheetRows - 1) + " filas de datos: no se ha escrito nada.");
}

// Each column as wide as its widest cell or its name, with a little room, up to widestColumn.
std::vector<double> columnWidthsOf(const TMemTable& table) {
    const int records = table.RecordCount();
    const int fields = table.FieldCount();
    std::vector<double> widths(static_cast<std::size_t>(fields), 8);
    for (int f = 0; f < fields; ++f) {
        auto& width = widths[static_cast<std::size_t>(f)];
        width = std::max(
            width, static_cast<double>(utf8Characters(windows1252ToUtf8(table.Fields(f).FieldName()))) + 2);
        for (int r = 0; r < records; ++r)
            width = std::max(
                width,
                static_cast<double>(utf8Characters(csvCellText(table.Fields(f), table.valueAt(r, f)))) + 2);
        width = std::min(width, widestColumn);
    }
    return widths;
}

// The workbook being written in a private folder: `finish` writes it out; an error before that
// closes it unwritten.
class WorkbookFile {
public:
    explicit WorkbookFile(const ScratchFolder& folder)
        : path_((folder.path() / "libro.xlsx").string()), tmpdir_(folder.path().string()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written, so a large table fits
        options.tmpdir = tmpdir_.data();
        workbook_ = workbook_new_opt(path_.c_str(), &options);
        if (!workbook_)
            throw ZalvoError("No se puede crear la hoja de cálculo: no se ha escrito nada.");
    }
    ~WorkbookFile() {
        if (workbook_)
            workbook_close(workbook_);
    }
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    lxw_workbook* get() const { return workbook_; }
    const std::string& path() const { return path_; }
    void finish() { check(workbook_close(std::exchange(workbook_, nullptr))); }

private:
    std::string path_;
    std::string tmpdir_;
    lxw_workbook* workbook_ = nullptr;
};

struct CellFormats {
    lxw_format* header;
    lxw_format* date;
    std::vector<lxw_format*> numbers; // per field; null where the field has no number format
};

CellFormats addCellFormats(lxw_workbook* workbook, const TMemTable& table) {
    CellFormats formats{workbook_add_format(workbook), nullptr, {}};
    format_set_bold(formats.header);
    formats.date = workbook_add_format(workbook);
    format_set_num_format(formats.date, "dd/mm/yyyy");
    formats.numbers.assign(static_cast<std::size_t>(table.FieldCount()), nullptr);
    for (int f = 0; f < table.FieldCount(); ++f) {
        if (const char* code = numberFormatOf(table.Fields(f).FieldName())) {
            lxw_format* format = workbook_add_format(workbook);
            format_set_num_format(format, code);
            formats.numbers[static_cast<std::size_t>(f)] = format;
        }
    }
    return formats;
}

void setUpColumns(lxw_worksheet* sheet, const std::vector<double>& widths) {
    for (std::size_t f = 0; f < widths.size(); ++f)
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(f), static_cast<lxw_col_t>(f), widths[f],
                                   nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
}

void writeHeaderRow(lxw_worksheet* sheet, const TMemTable& table, lxw_format* header) {
    for (int f = 0; f < table.FieldCount(); ++f)
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(f),
                                     cellText(table.Fields(f).FieldName()).c_str(), header));
}

// A date the sheet can count is a date cell; an earlier one is its text.
void writeDate(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, Day day, lxw_format* format) {
    const std::chrono::year_month_day date{day};
    const int year = static_cast<int>(date.year());
    if (year < 1900) {
        check(worksheet_write_string(sheet, row, column, formatDate(day).c_str(), nullptr));
        return;
    }
    lxw_datetime when{year,
                      static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())),
                      0,
                      0,
                      0};
    check(worksheet_write_datetime(sheet, row, column, &when, format));
}

void writeValue(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, ValueKind kind,
                const FieldValue& value, lxw_format* numberFormat, lxw_format* dateFormat) {
    if (value.isNull)
        return;
    switch (kind) {
    case ValueKind::Date:
        writeDate(sheet, row, column, Day{std::chrono::days{value.integer}}, dateFormat);
        break;
    case ValueKind::Float:
        check(worksheet_write_number(sheet, row, column, value.number, numberFormat));
        break;
    case ValueKind::Integer:
        check(worksheet_write_number(sheet, row, column, static_cast<double>(value.integer), nullptr));
        break;
    default:
        // An empty text stays an empty cell, as in the CSV.
        if (!value.text.empty())
            check(worksheet_write_string(sheet, row, column, cellText(value.text).c_str(), nullptr));
        break;
    }
}

// Right after a load the row order is the file's order.
void writeRecords(lxw_worksheet* sheet, const TMemTable& table, const CellFormats& formats) {
    for (int r = 0; r < table.RecordCount(); ++r) {
        for (int f = 0; f < table.FieldCount(); ++f)
            writeValue(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(f),
                       table.Fields(f).Kind(), table.valueAt(r, f),
                       formats.numbers[static_cast<std::size_t>(f)], formats.date);
    }
}

} // namespace

std::string xlsxWorkbookOf(const TMemTable& table, const std::string& sheetName) {
    requireRowsFit(table.RecordCount());
    const std::vector<double> widths = columnWidthsOf(table);

    ScratchFolder folder("zalvo-xlsx");
    WorkbookFile workbook(folder);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.c_str());
    if (!sheet)
        throw ZalvoError("No se puede crear la hoja de cálculo: no se ha escrito nada.");
    const CellFormats formats = addCellFormats(workbook.get(), table);
    setUpColumns(sheet, widths);
    writeHeaderRow(sheet, table, formats.header);
    writeRecords(sheet, table, formats);
    workbook.finish();
    return readWholeFile(workbook.path());
}
