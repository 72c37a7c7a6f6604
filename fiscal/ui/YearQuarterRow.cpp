/*
 * Makes the labelled year and quarter controls and lines them up in a row for the calling page to
 * place and extend. The widgets belong to the given parent, but the layout has none until the
 * caller adds it to its own.
 */
#include "fiscal/ui/YearQuarterRow.h"

#include "fiscal/ui/NamedControls.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

YearQuarterRow yearQuarterRow(QWidget* parent, const char* yearName, const QString& yearAccessibleName,
                              const char* quarterName, const QString& quarterLabel,
                              const QString& quarterAccessibleName) {
    YearQuarterRow row{};
    row.year = named(new QSpinBox(parent), yearName, yearAccessibleName);
    // Set before the value, which the default maximum of 99 would otherwise cut.
    row.year->setRange(1900, 9999); // a sheet holds no earlier date as a date
    row.year->setValue(QDate::currentDate().year());
    row.quarter = named(new QComboBox(parent), quarterName, quarterAccessibleName);
    row.quarter->addItems(
        {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")});
    // Whole division gives the index: March (3 - 1) / 3 = 0 is 1T, April 3 / 3 = 1 is 2T.
    row.quarter->setCurrentIndex((QDate::currentDate().month() - 1) / 3);
    auto* yearText = new QLabel(QStringLiteral("Añ&o:"), parent);
    yearText->setBuddy(row.year);
    auto* quarterText = new QLabel(quarterLabel, parent);
    quarterText->setBuddy(row.quarter);
    row.layout = new QHBoxLayout;
    row.layout->addWidget(yearText);
    row.layout->addWidget(row.year);
    row.layout->addWidget(quarterText);
    row.layout->addWidget(row.quarter);
    return row;
}
