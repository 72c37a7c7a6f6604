#pragma once

#include <QDialog>

#include <memory>

#include "data/TMemTable.h"

class MaskedEdit;
class QLabel;
class QPushButton;
class TInformeMovimientos;

// The parameter dialog of the movements report: the year to list.
class TInformeMovi : public QDialog {
    Q_OBJECT
public:
    explicit TInformeMovi(QWidget* parent = nullptr);
    ~TInformeMovi() override;

    void FormCreate();
    void BotonAceptarClick();

    QLabel* Label1;
    MaskedEdit* MovimientosAnio;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
    TMemTable TablaMovimientos;
    TMemTable TablaMovTemp;

private:
    std::unique_ptr<TInformeMovimientos> ownReportWindow_; // used only when the program's one is missing
};

extern TInformeMovi* InformeMovi;
