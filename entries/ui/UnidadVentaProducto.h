#pragma once

#include <QDialog>

#include "data/RegionalSettings.h"
#include "data/TMemTable.h"

class CopyKeeper;
class MaskedEdit;
class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDBGrid;
class TDBNavigator;
class TDataSource;

// The sale window: the user selects the intake in the list of every movement, types the date, the
// quantity and the unit price, and "Aceptar" records the sale after the stock check.
class TVentaProducto : public QDialog {
    Q_OBJECT
public:
    // Its saves keep the versions they replace through `keeper` (the session's, which outlives it).
    explicit TVentaProducto(CopyKeeper& keeper, QWidget* parent = nullptr);

    // Creation step: today's date into Fecha.
    void FormCreate();
    // Each opening: the movements are reloaded from the file and the first one is selected.
    void FormShow();

public slots:
    void BotonAceptarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CopyKeeper& keeper_;
    TMemTable TablaMovimientos{"TablaMovimientos", RegionalSettings::fromSystemLocale()};
    TDataSource* DataMovimientos;
    TDBNavigator* DBNavigator1;
    TDBGrid* Lista;
    QLabel* Label1;
    MaskedEdit* Fecha;
    QLabel* Label2;
    TCurrencyEdit* Unidades;
    QLabel* Label3;
    TCurrencyEdit* Precio;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
};
