#pragma once

#include <QDialog>

#include <functional>

#include "data/TMemTable.h"

class MaskedEdit;
class QLabel;
class QPushButton;
class ReportHolder;
class TInformeMovimientos;

// The parameter dialog of the movements report: the year to list.
class TInformeMovi : public QDialog {
    Q_OBJECT
public:
    // `programHolder` finds the program's report holder when the dialog runs; without one the dialog
    // previews through a holder of its own.
    explicit TInformeMovi(QWidget* parent = nullptr,
                          std::function<TInformeMovimientos*()> programHolder = {});
    ~TInformeMovi() override;
    Q_DISABLE_COPY_MOVE(TInformeMovi)

    void FormCreate();
    void BotonAceptarClick();

private:
    QLabel* Label1;
    MaskedEdit* MovimientosAnio;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
    TMemTable TablaMovimientos;
    TMemTable TablaMovTemp;

    std::function<ReportHolder&()> reportHolder_;
};
