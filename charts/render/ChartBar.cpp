/*
 * Turns a year table into the list of bars to draw. barsOfYearTable finds the two columns by name
 * through fieldIndex, then copies label and value row by row.
 */
#include "charts/render/ChartBar.h"

#include <QByteArray>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

namespace {

// Returns the position of the first field whose name matches regardless of case, or -1 when there
// is none.
int fieldIndex(const TMemTable& table, const char* name) {
    for (int i = 0; i < table.FieldCount(); ++i)
        if (QByteArray::fromStdString(table.Fields(i).FieldName()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

std::vector<ChartBar> barsOfYearTable(const TMemTable& years) {
    std::vector<ChartBar> bars;
    const int anio = fieldIndex(years, ChartYearFieldName::Anio);
    const int valor = fieldIndex(years, ChartYearFieldName::Valor);
    if (!years.Active() || anio < 0 || valor < 0)
        return bars;
    const int rows = years.RecordCount();
    bars.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        bars.push_back(
            {QString::fromStdString(years.textAt(row, anio).toUtf8()), years.valueAt(row, valor).number});
    return bars;
}
