/*
 * Takes one report from the data files to its preview. The movements are reloaded, the chosen kind
 * selects or builds rows into the extract table, and that table reaches the report's own table
 * through a file: saved first, then loaded. Each step uses what the one before it left, so the
 * order must stay.
 */
#include "reports/core/ReportPipeline.h"

#include <system_error>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TableTextFile.h"
#include "reports/core/ReportExtraction.h"
#include "reports/core/ReportMessages.h"

void runReportPipeline(ReportKind kind, const ReportParameters& parameters, ReportDialogTables tables,
                       TMemTable& reportTable, const std::filesystem::path& folder,
                       const std::function<void()>& preview) {
    const std::string extractFile = (folder / DataFiles::ReportExtract).string();

    emptyExtract(tables.extract);
    reloadTable(tables.movements, (folder / DataFiles::Movements).string());
    switch (kind) {
    case ReportKind::Movements:
        extractMovementsOfYear(tables.movements, tables.extract, parameters.first);
        break;
    case ReportKind::Income:
        extractBetweenDates(tables.movements, tables.extract, parameters.first, parameters.second,
                            {MovementType::Intake, MovementType::OtherIncome});
        break;
    case ReportKind::Expenses:
        extractBetweenDates(tables.movements, tables.extract, parameters.first, parameters.second,
                            {MovementType::Expense});
        break;
    // The catalogue is checked before it is dereferenced, and before the save, so this failure
    // leaves an earlier extract file alone.
    case ReportKind::Products:
        if (!tables.products)
            throw ZalvoError(msgReportWithoutProducts);
        reloadTable(*tables.products, (folder / DataFiles::Products).string());
        buildProductRows(tables.movements, *tables.products, tables.extract, parameters.first);
        break;
    }
    // The extract is the report's own output: a link named movtemp.DATA is replaced, never followed.
    SaveTextOutput(tables.extract, extractFile, folder.empty() ? "." : folder.string());

    reportTable.Close();
    LoadTextFile(reportTable, extractFile);

    // An empty function is accepted and skips the preview; calling it would throw
    // std::bad_function_call.
    if (preview)
        preview();

    if (kind == ReportKind::Expenses) {
        // The error_code overload keeps a failed delete from throwing once the preview has been
        // shown.
        std::error_code ignored;
        std::filesystem::remove(extractFile, ignored);
    }
}
