#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TEnlace;

// The about window: the program's name and version, its pictures, the terms of use and the two links.
// It has no title-bar buttons; "Volver" (BotonAceptar) closes it.
class TFAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit TFAcercaDe(QWidget* parent = nullptr);

    static constexpr int clientWidth = 450;
    static constexpr int clientHeight = 386;
    static QString webAddress() { return QStringLiteral("http://www.zalvo.example.org"); }
    static QString mailAddress() { return QStringLiteral("zalvo@example.org"); }
    static QString termsOfUse();

public slots:
    void BotonAceptarClick();

private:
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Image1;
    QFrame* Bevel4;
    QFrame* Bevel1;
    QLabel* Image4;
    QFrame* Bevel2;
    QLabel* Image2;
    TEnlace* Enlace1;
    QLabel* Image3;
    TEnlace* Enlace2;
    QPlainTextEdit* Texto;
    QToolButton* BotonAceptar;
};
