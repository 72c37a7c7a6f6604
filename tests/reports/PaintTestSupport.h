#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "data/RecordLayouts.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"

// One row of a movements report under test, as the user types it (UTF-8, Spanish numbers); empty
// numbers stay unset.
struct MovementRow {
    std::string date;
    std::string type;
    std::string description;
    std::string quantity;
    std::string unitPrice;
    std::string total;
};

// The movements report over `rows` rows made by `row`, laid out with the real fonts, dated 17/05/2024.
inline LaidOutReport laidOutMovements(int rows, const std::function<MovementRow(int)>& row) {
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    for (int index = 0; index < rows; ++index) {
        const MovementRow values = row(index);
        table->Append();
        table->FieldByName("FECHA").SetAsString(FileText::fromUtf8(values.date));
        table->FieldByName("TIPO").SetAsString(FileText::fromUtf8(values.type));
        table->FieldByName("DESC").SetAsString(FileText::fromUtf8(values.description));
        const std::pair<const char*, const std::string*> numbers[] = {
            {"PESO", &values.quantity}, {"PRECIOUNI", &values.unitPrice}, {"PRECIOTOT", &values.total}};
        for (const auto& [field, text] : numbers)
            if (!text->empty())
                table->FieldByName(field).SetAsString(FileText::fromUtf8(*text));
        table->Post();
    }
    const QtTextMeasurer measurer;
    LayoutContext context;
    context.today = *makeDay(2024, 5, 17);
    context.measurer = &measurer;
    return layoutReport(std::make_shared<const ReportTemplate>(ReportTemplates::movements()), *table,
                        context);
}

// What a shell command line writes on its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}
