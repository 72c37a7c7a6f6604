#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "data/RegionalSettings.h"
#include "data/TMemTable.h"

class CopyKeeper;
class QPushButton;
class TDBGrid;
class TDBNavigator;
class TDataSource;

// The entry editing window: every movement in an editable grid. The main window's command reloads the
// table (reloadForEditing) before showing it; "Aceptar" writes the edited table back to the file.
class TModificar : public QDialog {
    Q_OBJECT
public:
    // Its saves keep the versions they replace through `keeper` (the session's, which outlives it).
    explicit TModificar(CopyKeeper& keeper, QWidget* parent = nullptr);

    // Reloads the movements from the file before the window is shown (reloadForEditing): throws when the
    // table is left closed; returns the reader's message when only part of the file could be read.
    std::optional<std::string> reloadFromFile();

public slots:
    void BotonAceptarClick();

private:
    CopyKeeper& keeper_;
    TMemTable TablaMovimientos{"TablaMovimientos", RegionalSettings::fromSystemLocale()};
    TDataSource* DataMovimientos;
    TDBNavigator* DBNavigator1;
    TDBGrid* Lista;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
};
