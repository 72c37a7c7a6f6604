#pragma once

#include <QDialog>

#include <memory>

#include "data/TMemTable.h"

class MaskedEdit;
class QLabel;
class QPushButton;
class TInformeProductos;

// The parameter dialog of the products-in-a-year report: the year. It has no title-bar buttons.
class TInformeProd : public QDialog {
    Q_OBJECT
public:
    explicit TInformeProd(QWidget* parent = nullptr);
    ~TInformeProd() override;

    void FormCreate();
    void BotonAceptarClick();

    QLabel* Label1;
    MaskedEdit* Anyo;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
    TMemTable TMov;
    TMemTable TProd;
    TMemTable TTemp;

private:
    std::unique_ptr<TInformeProductos> ownReportWindow_; // used only when the program's one is missing
};

extern TInformeProd* InformeProd;
