/*
 * Ties a report template to an in-memory table and hands both to the layout. The constructor
 * defines the table's fields and opens it; the rows loaded afterwards are what pages() streams and
 * Preview() shows.
 */
#include "reports/ui/ReportHolder.h"

#include <QDate>

#include "reports/ui/ReportPreview.h"

ReportHolder::ReportHolder(const char* objectName, const QString& caption, ReportTemplate design,
                           const std::vector<FieldDef>& rowLayout, QObject* parent)
    : QObject(parent), caption_(caption), tablaMovTemp_("TablaMovTemp", RegionalSettings::fromSystemLocale()),
      quickRep1_(std::make_shared<const ReportTemplate>(std::move(design))) {
    setObjectName(QString::fromLatin1(objectName));
    tablaMovTemp_.addFields(rowLayout);
    tablaMovTemp_.Open();
}

std::unique_ptr<ReportPages> ReportHolder::pages(Day today) const {
    LayoutContext context;
    context.today = today;
    context.settings = tablaMovTemp_.Settings();
    // The context points at this holder's own measurer and the pages read its table, so the holder
    // must outlive the pages it returns.
    context.measurer = &measurer_;
    return streamReport(quickRep1_, tablaMovTemp_, context);
}

void ReportHolder::Preview(QWidget* over) {
    ReportPreview::preview(pages(todayOnClock()), over, &printerChoice_);
}

Day todayOnClock() {
    const QDate today = QDate::currentDate();
    return *makeDay(today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
}
