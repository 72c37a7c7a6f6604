/*
 * Turns book lines into the bytes of an .xlsx file and, on request, saves them. Lines are split
 * into income and expense rows, a scratch folder holds the file while libxlsxwriter builds it, and
 * the closed file is read back into a string, so size can be judged before anything reaches the
 * destination. The Workbook class owns the library handle and its formats; its sheets must be
 * added before finish, which closes the handle. Library errors become ZalvoError through check,
 * while limits on rows and size raise BookRefused.
 */
#include "fiscal/books/BookWorkbook.h"

#include <filesystem>
#include <utility>

#include <xlsxwriter.h>

#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/OutputFile.h"
#include "data/ScratchFolder.h"
#include "fiscal/books/BookChecks.h"
#include "fiscal/books/BookMessages.h"
#include "fiscal/books/BookSheets.h"

namespace bm = book_messages;

namespace {

// The row capacity of an .xlsx worksheet, with the two header rows counted in it.
constexpr std::size_t sheetRows = 1048576;

// Every library call whose error matters is wrapped in this, so a failed cell stops the whole book
// instead of leaving a gap in it.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ZalvoError(formatMessage(bm::workbookFailed, {std::to_string(error)}));
}

// Owns one open libxlsxwriter workbook. The formats belong to that workbook and are released with
// it, so they are never freed here.
class Workbook {
public:
    explicit Workbook(const ScratchFolder& folder)
        : path_((folder.path() / "libro.xlsx").string()), tmpdir_(folder.path().string()) {
        // The zeroed options keep the library's other settings off; tmpdir sends its temporary
        // files to the scratch folder as well.
        lxw_workbook_options options{};
        options.tmpdir = tmpdir_.data();
        workbook_ = workbook_new_opt(path_.c_str(), &options);
        // A null handle comes without an error code, so a fixed one is passed to check to raise
        // the usual exception.
        if (!workbook_)
            check(LXW_ERROR_CREATING_XLSX_FILE);
        header_ = workbook_add_format(workbook_);
        format_set_bold(header_);
        format_set_text_wrap(header_);
        format_set_align(header_, LXW_ALIGN_CENTER);
        format_set_align(header_, LXW_ALIGN_VERTICAL_CENTER);
        amount_ = workbook_add_format(workbook_);
        format_set_num_format(amount_, "#,##0.00");
        date_ = workbook_add_format(workbook_);
        format_set_num_format(date_, "dd/mm/yyyy");
        // The "@" format marks the cell as text, so a spreadsheet does not turn a code into a
        // number when the cell is edited.
        text_ = workbook_add_format(workbook_);
        format_set_num_format(text_, "@");
    }
    // Reached with an open handle only when an exception skipped finish. Closing is how the
    // library frees the workbook, and the error it returns is ignored because a destructor must
    // not throw.
    ~Workbook() {
        if (workbook_)
            workbook_close(workbook_);
    }
    // A copy would close the same handle twice.
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Sheets appear in the order of these calls. A book without rows still gets its two header
    // rows.
    void addSheet(const std::string& name, const BookSheetDesign& design, const std::vector<BookRow>& rows) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.c_str());
        if (!sheet)
            check(LXW_ERROR_SHEETNAME_ALREADY_USED);
        writeHeaders(sheet, design);
        for (std::size_t r = 0; r < rows.size(); ++r)
            writeRow(sheet, static_cast<lxw_row_t>(r + 2), rows[r]);
    }

    std::string finish() {
        // The file is written only on closing, so it must be read afterwards. The handle is
        // cleared first because workbook_close frees it even when it fails, and the destructor
        // would otherwise close it again. Call this once, as the last step.
        check(workbook_close(std::exchange(workbook_, nullptr)));
        return readWholeFile(path_);
    }

private:
    void writeHeaders(lxw_worksheet* sheet, const BookSheetDesign& design) {
        for (const BookHeader& header : design.first) {
            // A header has names below it when a second-row column falls inside its span: with
            // column 4 and span 3, columns 4 to 6 count and 7 does not.
            bool hasSub = false;
            for (const BookSubHeader& sub : design.second)
                hasSub = hasSub || (sub.column >= header.column && sub.column < header.column + header.span);
            const auto first = static_cast<lxw_col_t>(header.column);
            const auto last = static_cast<lxw_col_t>(header.column + header.span - 1);
            // A header with names below merges across row 0 only, leaving row 1 for them; one
            // without merges down to row 1. A single column with a name below is one cell, which
            // the library refuses to merge, so it is written plainly.
            if (header.span > 1 || !hasSub)
                check(worksheet_merge_range(sheet, 0, first, hasSub ? 0 : 1, last, header.text, header_));
            else
                check(worksheet_write_string(sheet, 0, first, header.text, header_));
        }
        for (const BookSubHeader& sub : design.second)
            check(worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(sub.column), sub.text, header_));
        for (int column = 0; column < design.columns; ++column)
            check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                       14, nullptr));
        check(worksheet_set_row(sheet, 0, 45, nullptr));
        // Keeps both header rows in view while the lines scroll.
        worksheet_freeze_panes(sheet, 2, 0);
    }

    void writeRow(lxw_worksheet* sheet, lxw_row_t row, const BookRow& cells) {
        // A cell's index is its column, so an empty value must still hold its place in the row. It
        // matches none of the branches and nothing is written for it.
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            const BookCell& cell = cells[c];
            if (const auto* text = std::get_if<std::string>(&cell)) {
                check(worksheet_write_string(sheet, row, column, text->c_str(), text_));
            } else if (const auto* amount = std::get_if<double>(&cell)) {
                check(worksheet_write_number(sheet, row, column, *amount, amount_));
            } else if (const auto* day = std::get_if<Day>(&cell)) {
                const std::chrono::year_month_day date{*day};
                lxw_datetime when{static_cast<int>(date.year()),
                                  static_cast<int>(static_cast<unsigned>(date.month())),
                                  static_cast<int>(static_cast<unsigned>(date.day())),
                                  0,
                                  0,
                                  0};
                check(worksheet_write_datetime(sheet, row, column, &when, date_));
            } else if (const auto* whole = std::get_if<int>(&cell)) {
                // No number format here: with the amounts' one, 2025 would show with grouping and
                // decimals.
                check(worksheet_write_number(sheet, row, column, *whole, nullptr));
            }
        }
    }

    std::string path_;
    // Kept as a member because the library takes a pointer to its characters, not a string.
    std::string tmpdir_;
    lxw_workbook* workbook_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* amount_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* text_ = nullptr;
};

} // namespace

std::string bookFileName(const BookHolder& holder, int year) {
    return std::to_string(year) + holder.nif + bookTypeLetter(bookTypeOf(holder)) + holder.name + ".xlsx";
}

std::string bookWorkbookBytes(const BookHolder& holder, const std::vector<BookLine>& lines) {
    std::vector<BookRow> income;
    std::vector<BookRow> expenses;
    for (const BookLine& line : lines)
        (line.income ? income : expenses).push_back(bookRowOf(line, holder));
    // Two rows go to the headers, so 1048574 lines still fit and one more is refused, before any
    // file is created.
    for (const std::vector<BookRow>* rows : {&income, &expenses})
        if (rows->size() + 2 > sheetRows)
            throw BookRefused(formatMessage(bm::tooManyRows,
                                            {std::to_string(rows->size()), std::to_string(sheetRows - 2)}));

    const BookType type = bookTypeOf(holder);
    // Declared before the workbook so that it is destroyed after it: the workbook may still write
    // into the folder while closing.
    ScratchFolder folder("zalvo-libro");
    Workbook workbook(folder);
    workbook.addSheet(incomeSheetName(type), incomeSheetDesign(), income);
    workbook.addSheet(expenseSheetName(type), expenseSheetDesign(), expenses);
    return workbook.finish();
}

std::string checkedBookBytes(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                             int lastQuarter, Day today, std::size_t sizeLimit) {
    // The checks run before the lines are built, so a refused book costs no workbook.
    checkBook(holder, movements, year, lastQuarter, today);
    std::string bytes = bookWorkbookBytes(holder, bookLinesOf(holder, movements, year, lastQuarter));
    // A file of exactly sizeLimit bytes passes.
    if (bytes.size() > sizeLimit)
        throw BookRefused(
            formatMessage(bm::tooBig, {std::to_string(bytes.size()), std::to_string(sizeLimit)}));
    return bytes;
}

void writeBookFile(const std::string& path, const std::string& bytes, const std::string& workingFolder) {
    OutputFile file(path, workingFolder);
    file.write(bytes);
    // Reached only when the write did not throw, so a failed write is never committed.
    file.commit();
}

std::string writeBook(const BookHolder& holder, const std::vector<BookMovement>& movements, int year,
                      int lastQuarter, Day today, const std::string& folder, const std::string& workingFolder,
                      std::size_t sizeLimit) {
    const std::string bytes = checkedBookBytes(holder, movements, year, lastQuarter, today, sizeLimit);
    std::string path = (std::filesystem::path(folder) / bookFileName(holder, year)).string();
    writeBookFile(path, bytes, workingFolder);
    return path;
}
