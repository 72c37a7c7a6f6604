#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "data/FieldTypes.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTemplate.h"

// A report window: never shown itself, it holds the table the report's rows are loaded into and the
// template bound to it, and previews the laid-out pages.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ReportWindow(const char* objectName, const QString& caption, ReportTemplate design,
                 const std::vector<FieldDef>& rowLayout, QWidget* parent);

    TMemTable TablaMovTemp;
    const std::shared_ptr<const ReportTemplate> QuickRep1;

    // The pages of the table's rows as of `today`, measured with the real fonts.
    LaidOutReport layOut(Day today) const;
    // Lays out and shows the preview over `over`; returns when the preview window is closed.
    void Preview(QWidget* over);
};

// Today's date of the clock, for the date in the title band.
Day todayOnClock();
