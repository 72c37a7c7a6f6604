#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, drawn as SVG and kept in the "zalvo_icons" resource.

// ImageList1: the eight 24 x 24 pictures that the menu and the tool bar share, by index.
namespace ImageList1 {
enum Index {
    Ingresos = 0,
    Gastos = 1,
    Informes = 2,
    Graficos = 3,
    Ayuda = 4,
    Salir = 5,
    AcercaDe = 6,
    ModificarApuntes = 7,
    Count = 8
};
QIcon picture(int index);
inline constexpr QSize pictureSize{24, 24};
} // namespace ImageList1

// A picture of the resource rendered at the given size, e.g. aboutPicture("banner", {265, 49}).
QPixmap resourcePicture(const QString& name, QSize size);
QIcon resourceIcon(const QString& name);

// Makes the resource of the static library available; the application object calls it once.
void loadPictures();
