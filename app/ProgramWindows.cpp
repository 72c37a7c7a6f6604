#include "app/ProgramWindows.h"

#include "app/UnidadAcercaDe.h"
#include "app/WindowRegistry.h"

void registerProgramWindows(WindowRegistry& windows)
{
    // Creation order. A window joins by taking its place in this list:
    // FAcercaDe, IngresoProductos, VentaProducto, Gastos, InformeMovimientos, InformeMovi, InformeIng,
    // InformeIngresos, InformeGas, InformeGastos, GraficoIngresos, GraficoGastos, GraficoProductos,
    // OIngresos, Modificar, InformeProd, InformeProductos.
    windows.add(QStringLiteral("FAcercaDe"), FAcercaDe);
}
