#pragma once

#include <QDialog>

#include "data/RegionalSettings.h"
#include "data/TMemTable.h"

class CopyKeeper;
class MaskedEdit;
class QFrame;
class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDBGrid;
class TDBNavigator;
class TDataSource;

// The product intake window: records an intake of the product picked in the list and, widened with
// "Nuevo Producto", edits the product catalogue, which "Aplicar" saves.
class TIngresoProductos : public QDialog {
    Q_OBJECT
public:
    // Its saves keep the versions they replace through `keeper` (the session's, which outlives it).
    explicit TIngresoProductos(CopyKeeper& keeper, QWidget* parent = nullptr);

    // Outer sizes, frame and title bar included: compact hides the catalogue panel, wide shows it.
    static constexpr QSize compactSize{334, 355};
    static constexpr QSize wideSize{675, 480};

    // Creation step: today's date, the compact state, and the catalogue loaded and sorted.
    void FormCreate();
    // Each opening: the movements are reloaded from the file.
    void FormShow();
    // Each time the window becomes active: the quantity starts again at 0.
    void FormActivate();

public slots:
    void ProductoCellClick();
    void BotonNuevoProductoClick();
    void BotonAplicarProductoClick();
    void BotonAceptarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CopyKeeper& keeper_;
    TMemTable TablaMovimientos{"TablaMovimientos", RegionalSettings::fromSystemLocale()};
    TMemTable TablaProductos{"TablaProductos", RegionalSettings::fromSystemLocale()};
    void buildCatalogueEditor();
    void setCompact();
    void focusNewProductName();

    TDataSource* DataProductos;
    TDBGrid* Producto;
    QLabel* Label1;
    MaskedEdit* Fecha;
    QLabel* TipoUnidad;
    TCurrencyEdit* Unidades;
    QPushButton* BotonNuevoProducto;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;

    QFrame* Panel;
    TDBNavigator* DBNavigator1;
    TDBGrid* DBGrid1;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QPushButton* BotonAplicarProducto;

    bool backFromOwnBox_ = false;
};
