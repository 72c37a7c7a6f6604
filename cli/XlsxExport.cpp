#include "cli/XlsxExport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <xlsxwriter.h>

#include "cli/CsvCells.h"
#include "cli/TextColumns.h"
#include "data/Errors.h"
#include "data/FieldValue.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"

namespace fs = std::filesystem;

namespace {

constexpr int sheetRows = 1048576;
constexpr double widestColumn = 60;

// A folder of our own for libxlsxwriter's files, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (fs::temp_directory_path() / "zalvo-xlsx-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw ZalvoError("No se puede crear la carpeta temporal para la hoja de cálculo");
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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
    if (fieldName == "PRECIOUNI" || fieldName == "PRECIOTOT")
        return "#,##0.00##########";
    if (fieldName == "PESO" || fieldName == "VENDIDO")
        return "#,##0.000#########";
    return nullptr;
}

} // namespace

std::string xlsxWorkbookOf(const TMemTable& table, const std::string& sheetName) {
    const int records = table.RecordCount();
    const int fields = table.FieldCount();
    if (records >= sheetRows)
        throw ZalvoError("La tabla tiene " + std::to_string(records) +
                         " registros y una hoja de cálculo admite como mucho " +
                         std::to_string(sheetRows - 1) + " filas de datos: no se ha escrito nada.");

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

    PrivateFolder folder;
    const std::string path = (folder.path() / "libro.xlsx").string();
    std::string tmpdir = folder.path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written, so a large table fits
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw ZalvoError("No se puede crear la hoja de cálculo: no se ha escrito nada.");
    bool closed = false;
    struct Closer {
        lxw_workbook* workbook;
        bool& closed;
        ~Closer() {
            if (!closed)
                workbook_close(workbook);
        }
    } closer{workbook, closed};

    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    if (!workbook)
        throw ZalvoError("No se puede crear la hoja de cálculo: no se ha escrito nada.");
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    std::vector<lxw_format*> numberFormats(static_cast<std::size_t>(fields), nullptr);
    for (int f = 0; f < fields; ++f) {
        if (const char* code = numberFormatOf(table.Fields(f).FieldName())) {
            lxw_format* format = workbook_add_format(workbook);
            format_set_num_format(format, code);
            numberFormats[static_cast<std::size_t>(f)] = format;
        }
    }
    for (int f = 0; f < fields; ++f)
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(f), static_cast<lxw_col_t>(f),
                                   widths[static_cast<std::size_t>(f)], nullptr));
    worksheet_freeze_panes(sheet, 1, 0);

    for (int f = 0; f < fields; ++f)
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(f),
                                     cellText(table.Fields(f).FieldName()).c_str(), header));
    // Right after a load the row order is the file's order.
    for (int r = 0; r < records; ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int f = 0; f < fields; ++f) {
            const TField& field = table.Fields(f);
            const FieldValue value = table.valueAt(r, f);
            const auto column = static_cast<lxw_col_t>(f);
            if (value.isNull)
                continue;
            switch (field.Kind()) {
            case ValueKind::Date: {
                const std::chrono::year_month_day day{Day{std::chrono::days{value.integer}}};
                const int year = static_cast<int>(day.year());
                if (year < 1900) {
                    const std::string text = formatDate(Day{std::chrono::days{value.integer}});
                    check(worksheet_write_string(sheet, row, column, text.c_str(), nullptr));
                    break;
                }
                lxw_datetime when{year,
                                  static_cast<int>(static_cast<unsigned>(day.month())),
                                  static_cast<int>(static_cast<unsigned>(day.day())),
                                  0,
                                  0,
                                  0};
                check(worksheet_write_datetime(sheet, row, column, &when, date));
                break;
            }
            case ValueKind::Float:
                check(worksheet_write_number(sheet, row, column, value.number,
                                             numberFormats[static_cast<std::size_t>(f)]));
                break;
            case ValueKind::Integer:
                check(
                    worksheet_write_number(sheet, row, column, static_cast<double>(value.integer), nullptr));
                break;
            default:
                // An empty text stays an empty cell, as in the CSV.
                if (!value.text.empty())
                    check(worksheet_write_string(sheet, row, column, cellText(value.text).c_str(), nullptr));
                break;
            }
        }
    }
    closed = true;
    check(workbook_close(workbook));

    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        throw EFileError("Error de lectura del archivo " + path);
    return bytes;
}
