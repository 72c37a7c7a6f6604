#pragma once

#include <QDialog>

#include "data/FileText.h"
#include "data/RegionalSettings.h"
#include "data/TMemTable.h"

class CopyKeeper;
class MaskedEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurrencyEdit;

// The twin windows that record money not coming from a sale: a date, a description and an amount
// become one movement of the window's type in Movimientos.DATA. TOIngresos and TGastos differ only in
// caption, client size and the type written.
class OtherMovementWindow : public QDialog {
    Q_OBJECT
public:
    struct Design {
        const char* caption;
        QSize clientSize;
        FileText typeCode;
    };

    // Creation step: today's date into Fecha.
    void FormCreate();
    // Each opening: the movement table is reloaded from the file (the reader's error propagates).
    void FormShow();

public slots:
    void Button1Click();

protected:
    // Its saves keep the versions they replace through `keeper` (the session's, which outlives it).
    OtherMovementWindow(const Design& design, CopyKeeper& keeper, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    CopyKeeper& keeper_;
    // Closed until the reload on opening loads or opens it.
    TMemTable TablaMovimientos{"TablaMovimientos", RegionalSettings::fromSystemLocale()};
    FileText typeCode_;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    MaskedEdit* Fecha;
    QLineEdit* Descripcion;
    TCurrencyEdit* Precio;
    QPushButton* Button1;
    QPushButton* BotonCancelar;
};
