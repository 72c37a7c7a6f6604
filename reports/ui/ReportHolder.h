#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/FieldTypes.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTemplate.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/ui/PrinterChoice.h"

class QWidget;

// A report holder: never shown, it holds the table the report's rows are loaded into and the template
// bound to it, and previews the laid-out pages.
class ReportHolder : public QObject {
    Q_OBJECT
public:
    ReportHolder(const char* objectName, const QString& caption, ReportTemplate design,
                 const std::vector<FieldDef>& rowLayout, QObject* parent);

    // The designed caption of the report's window.
    const QString& caption() const { return caption_; }

    // The table the report's rows are loaded into.
    TMemTable& TablaMovTemp() { return tablaMovTemp_; }
    const TMemTable& TablaMovTemp() const { return tablaMovTemp_; }
    // The report's template, bound to that table.
    const ReportTemplate& QuickRep1() const { return *quickRep1_; }

    // The pages of the table's rows as of `today`, measured with the real fonts, laid out as they are
    // asked for. They read the table: it must not change while they are in use.
    std::unique_ptr<ReportPages> pages(Day today) const;
    // Shows the preview over `over`, laying out the pages it shows; returns when the preview window is
    // closed. The printer set up in one preview is this report's for the later ones of the run.
    void Preview(QWidget* over);
    const std::optional<PrinterChoice>& printerChoice() const { return printerChoice_; }

private:
    QString caption_;
    TMemTable tablaMovTemp_;
    const std::shared_ptr<const ReportTemplate> quickRep1_;
    const QtTextMeasurer measurer_;
    std::optional<PrinterChoice> printerChoice_; // nothing until a preview's printer setup is confirmed
};

// What a report dialog previews through: the program's holder, asked for each time the dialog runs, or,
// when the program has none (a dialog built on its own), a holder of the dialog's own.
template <class Holder>
std::function<ReportHolder&()> programHolderOrOwn(std::function<Holder*()> programHolder) {
    return [programHolder = std::move(programHolder),
            own = std::shared_ptr<Holder>()]() mutable -> ReportHolder& {
        if (Holder* found = programHolder ? programHolder() : nullptr)
            return *found;
        if (!own)
            own = std::make_shared<Holder>();
        return *own;
    };
}

// Today's date of the clock, for the date in the title band.
Day todayOnClock();
