/*
 * Joins a report template to an in-memory table and previews the result. Rows must be in the table
 * before Preview, because layOut works from its current content.
 */
#include "reports/ui/ReportWindow.h"

#include <QDate>

#include "reports/ui/QtTextMeasurer.h"
#include "reports/ui/ReportPreview.h"

ReportWindow::ReportWindow(const char* objectName, const QString& caption, ReportTemplate design,
                           const std::vector<FieldDef>& rowLayout, QWidget* parent)
    : QWidget(parent, Qt::Window), TablaMovTemp("TablaMovTemp", RegionalSettings::fromSystemLocale()),
      QuickRep1(std::make_shared<const ReportTemplate>(std::move(design))) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    TablaMovTemp.addFields(rowLayout);
    TablaMovTemp.Open();
}

LaidOutReport ReportWindow::layOut(Day today) const {
    // The context holds only a pointer to this local, so it has to live until layoutReport
    // returns.
    const QtTextMeasurer measurer;
    LayoutContext context;
    context.today = today;
    context.settings = TablaMovTemp.Settings();
    context.measurer = &measurer;
    return layoutReport(QuickRep1, TablaMovTemp, context);
}

void ReportWindow::Preview(QWidget* over) {
    // The finished layout moves into shared ownership, so the preview pages through fixed results.
    ReportPreview::preview(std::make_shared<const LaidOutReport>(layOut(todayOnClock())), over);
}

Day todayOnClock() {
    const QDate today = QDate::currentDate();
    return *makeDay(today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
}
