#pragma once

#include <QDialog>

#include <functional>

#include "data/TMemTable.h"
#include "reports/core/ReportPipeline.h"

class MaskedEdit;
class QLabel;
class QPushButton;
class ReportHolder;

// The twin dialogs of the income and expense reports: two dates, "Aceptar" in bold with the focus.
class DateRangeReportDialog : public QDialog {
    Q_OBJECT
public:
    struct Design {
        const char* objectName;
        const char* caption;
        QSize clientSize;
        ReportKind kind;
    };
    // `reportHolder` gives the holder that previews the report.
    DateRangeReportDialog(const Design& design, std::function<ReportHolder&()> reportHolder, QWidget* parent);

    void FormCreate();
    void BotonAceptarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* BotonAceptar;
    QPushButton* Button2;
    QLabel* Label1;
    QLabel* Label2;
    MaskedEdit* FechaDesde;
    MaskedEdit* FechaHasta;
    TMemTable TablaMovimientos;
    TMemTable TablaMovTemp;
    ReportKind kind_;
    std::function<ReportHolder&()> reportHolder_;
};
