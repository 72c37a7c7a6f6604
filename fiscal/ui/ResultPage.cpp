/*
 * Shows a run of years as table rows and as a chart, both filled from one reading of the
 * movements. The constructor only lays out empty widgets; showResult does the work when the page
 * is shown or the last year changes. Table and bars are built in the same loop, so they hold the
 * same years in the same order.
 */
#include "fiscal/ui/ResultPage.h"

#include "charts/render/ChartBar.h"
#include "charts/render/ChartImage.h"
#include "charts/render/ChartStyle.h"
#include "data/RecordLayouts.h"
#include "data/RegionalSettings.h"
#include "fiscal/books/YearlyResult.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/ui/FiscalText.h"
#include "fiscal/ui/NamedControls.h"
#include "widgets/FailureBoundary.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// The new item has no owner until setItem hands it to the table, which then deletes it.
QTableWidgetItem* amountItem(double amount) {
    auto* item = new QTableWidgetItem(utf8Text(amountText(amount)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

ResultPage::ResultPage(std::string folder, QWidget* parent) : QWidget(parent), folder_(std::move(folder)) {
    lastYear_ = named(new QSpinBox(this), "EditUltimoAnio", QStringLiteral("Último año del resultado"));
    // The lower limit keeps the first year of the span at 1 or later: with ten years, 10 - 10 + 1
    // = 1. The range goes before the value because a spin box stops at 99 by default and would cut
    // today's year down to that.
    lastYear_->setRange(resultYearsAtMost, 9999);
    lastYear_->setValue(QDate::currentDate().year());
    auto* yearLabel = new QLabel(QStringLiteral("Diez años hasta &el:"), this);
    yearLabel->setBuddy(lastYear_);
    auto* top = new QHBoxLayout;
    top->addWidget(yearLabel);
    top->addWidget(lastYear_);
    top->addStretch();

    table_ = named(new QTableWidget(0, 4, this), "TablaResultado", QStringLiteral("Resultado de cada año"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Año"), QStringLiteral("Ingresos"),
                                       QStringLiteral("Gastos"), QStringLiteral("Diferencia")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setColumnWidth(0, 60);
    for (int column = 1; column < 4; ++column)
        table_->setColumnWidth(column, 120);
    // The columns take 60 + 3 × 120 = 420 pixels; the other 20 leave room for the frame.
    table_->setMinimumWidth(440);
    chart_ =
        named(new QLabel(this), "GraficoResultado", QStringLiteral("Gráfico de la diferencia de cada año"));
    chart_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* body = new QHBoxLayout;
    body->addWidget(table_);
    body->addWidget(chart_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Ingresos (ventas y otros ingresos), gastos y su diferencia, "
                                                "de los movimientos; el gráfico dibuja la diferencia."),
                                 this));
    layout->addLayout(body, 1);

    connect(lastYear_, &QSpinBox::valueChanged, this, [this] { showResult(); });
}

void ResultPage::showResult() {
    runShowingFailure([this] {
        const int last = lastYear_->value();
        // Both ends count, hence the + 1: ten years up to 2024 start at 2015. If this throws, the
        // table and the chart stay as they were.
        const std::vector<YearResult> years =
            yearlyResult(last - resultYearsAtMost + 1, last,
                         (std::filesystem::path(folder_) / DataFiles::Movements).string());
        // The row count follows the result, and setItem below replaces and deletes the items of
        // the previous filling, so the table needs no clearing.
        table_->setRowCount(static_cast<int>(years.size()));
        std::vector<ChartBar> bars;
        for (int row = 0; row < static_cast<int>(years.size()); ++row) {
            const YearResult& year = years[static_cast<std::size_t>(row)];
            auto* yearItem = new QTableWidgetItem(QString::number(year.year));
            table_->setItem(row, 0, yearItem);
            table_->setItem(row, 1, amountItem(year.income));
            table_->setItem(row, 2, amountItem(year.expenses));
            table_->setItem(row, 3, amountItem(year.difference));
            bars.push_back({QString::number(year.year), year.difference});
        }
        chart_->setPixmap(QPixmap::fromImage(
            renderChartImage(bars, ChartStyle::income(), RegionalSettings::spanish(), chartSize)));
    });
}

void ResultPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showResult();
}
