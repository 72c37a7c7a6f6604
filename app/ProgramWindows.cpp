#include "app/ProgramWindows.h"

#include "app/UnidadAcercaDe.h"
#include "app/WindowRegistry.h"
#include "charts/ui/UGraficoGastos.h"
#include "charts/ui/UGraficoIngresos.h"
#include "charts/ui/UGraficoProductos.h"
#include "entries/ui/UGastos.h"
#include "entries/ui/UModificar.h"
#include "entries/ui/UOtrosIngresos.h"
#include "entries/ui/UnidadIngresoProductos.h"
#include "entries/ui/UnidadVentaProducto.h"
#include "reports/ui/UInformeGas.h"
#include "reports/ui/UInformeGastos.h"
#include "reports/ui/UInformeIng.h"
#include "reports/ui/UInformeIngresos.h"
#include "reports/ui/UInformeMovi.h"
#include "reports/ui/UInformeMovimientos.h"
#include "reports/ui/UInformeProd.h"
#include "reports/ui/UInformeProductos.h"

void registerProgramWindows(WindowRegistry& windows)
{
    // Creation order. A window joins by taking its place in this list:
    // FAcercaDe, IngresoProductos, VentaProducto, Gastos, InformeMovimientos, InformeMovi, InformeIng,
    // InformeIngresos, InformeGas, InformeGastos, GraficoIngresos, GraficoGastos, GraficoProductos,
    // OIngresos, Modificar, InformeProd, InformeProductos.
    windows.add(QStringLiteral("FAcercaDe"), FAcercaDe);
    windows.add(QStringLiteral("IngresoProductos"), IngresoProductos);
    windows.add(QStringLiteral("VentaProducto"), VentaProducto);
    windows.add(QStringLiteral("Gastos"), Gastos);
    windows.add(QStringLiteral("InformeMovimientos"), InformeMovimientos);
    windows.add(QStringLiteral("InformeMovi"), InformeMovi);
    windows.add(QStringLiteral("InformeIng"), InformeIng);
    windows.add(QStringLiteral("InformeIngresos"), InformeIngresos);
    windows.add(QStringLiteral("InformeGas"), InformeGas);
    windows.add(QStringLiteral("InformeGastos"), InformeGastos);
    windows.add(QStringLiteral("GraficoIngresos"), GraficoIngresos);
    windows.add(QStringLiteral("GraficoGastos"), GraficoGastos);
    windows.add(QStringLiteral("GraficoProductos"), GraficoProductos);
    windows.add(QStringLiteral("OIngresos"), OIngresos);
    windows.add(QStringLiteral("Modificar"), Modificar);
    windows.add(QStringLiteral("InformeProd"), InformeProd);
    windows.add(QStringLiteral("InformeProductos"), InformeProductos);
}
