#pragma once

#include <QDialog>

#include <functional>

#include "data/TMemTable.h"

class MaskedEdit;
class QLabel;
class QPushButton;
class ReportHolder;
class TInformeProductos;

// The parameter dialog of the products-in-a-year report: the year. It has no title-bar buttons.
class TInformeProd : public QDialog {
    Q_OBJECT
public:
    // `programHolder` finds the program's report holder when the dialog runs; without one the dialog
    // previews through a holder of its own.
    explicit TInformeProd(QWidget* parent = nullptr, std::function<TInformeProductos*()> programHolder = {});
    ~TInformeProd() override;
    Q_DISABLE_COPY_MOVE(TInformeProd)

    void FormCreate();
    void BotonAceptarClick();

private:
    QLabel* Label1;
    MaskedEdit* Anyo;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
    TMemTable TMov;
    TMemTable TProd;
    TMemTable TTemp;

    std::function<ReportHolder&()> reportHolder_;
};
