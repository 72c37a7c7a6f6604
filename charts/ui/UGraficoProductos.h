#pragma once

#include "charts/ui/ChartWindow.h"

class QLabel;
class TDBGrid;
class TDataSource;

// The product chart: the yearly intake quantity of the product selected in the product list.
class TGraficoProductos : public ChartWindow {
    Q_OBJECT
public:
    explicit TGraficoProductos(QWidget* parent = nullptr);
    static constexpr int clientHeight = 542;

    // Creation step: loads the product list (sorted by name ignoring case) and the movements, then
    // computes. A product list that fails to load ends it there, unsorted and without a computation.
    void FormCreate();
    // The computation for the product current in the list, then the unit label.
    void CalcularGrafico();
    void computeChart() override { CalcularGrafico(); }

public slots:
    void ProductoCellClick();

private:
    TMemTable TablaProductos{"TablaProductos"};
    TDataSource* DataProductos;
    QLabel* Label3;
    TDBGrid* Producto;
    QLabel* TipoUnidad;
};
