#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "data/TMemTable.h"

// The four reports the program prints.
enum class ReportKind { Movements, Income, Expenses, Products };

// What the dialog's edits hold: the year text (movements, products) or the two date texts.
struct ReportParameters {
    std::string first;
    std::string second;
};

// The dialog's own tables. `products` is only used (and required) by the products report.
struct ReportDialogTables {
    TMemTable& movements;
    TMemTable& extract;
    TMemTable* products = nullptr;
};

// The whole run of "Aceptar": empty the extract, reload the data files from `folder`, select or build
// the rows, save them as movtemp.DATA, load that file into the report window's table, then call
// `preview` (which returns when the preview is closed). After the expense report movtemp.DATA is deleted.
// A failure before the preview throws and previews nothing; a movtemp.DATA of an earlier run stays as it
// was unless it had already been replaced.
void runReportPipeline(ReportKind kind, const ReportParameters& parameters, ReportDialogTables tables,
                       TMemTable& reportTable, const std::filesystem::path& folder,
                       const std::function<void()>& preview);
