/*
 * Fills the window registry with the program's windows and defines the typed accessors that fetch
 * them back by name. Session calls the registration first and createAll() afterwards, so the
 * sequence of calls here decides which windows exist when a later one is built. Report dialogs
 * depend on a second window, their holder, and reach it through one of these accessors at run
 * time, which frees them from that sequence.
 */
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

namespace {

// A report dialog asks the registry for its report holder when it runs: the holder may be created after it.
template <class Dialog, class Holder>
void addReportDialog(WindowRegistry& windows, const QString& objectName,
                     Holder* (WindowRegistry::*holder)() const) {
    // This form of add() takes two callbacks: one builds the dialog, the other runs its
    // FormCreate() step. The second receives a plain QObject, and its static_cast holds because
    // the first callback, registered in the same call, returns a Dialog.
    windows.add(
        objectName,
        [&windows, holder](QWidget* owner) -> QObject* {
            // The inner lambda captures the registry by reference and calls the accessor again on
            // each request, so the registry must outlive the dialog. A holder pointer fetched at
            // this point would miss a window created later.
            return new Dialog(owner, [&windows, holder] { return (windows.*holder)(); });
        },
        [](QObject& dialog) { static_cast<Dialog&>(dialog).FormCreate(); });
}

} // namespace

void registerProgramWindows(WindowRegistry& windows, CopyKeeper& keeper) {
    // Creation order. A window joins by taking its place in this list:
    // FAcercaDe, IngresoProductos, VentaProducto, Gastos, InformeMovimientos, InformeMovi, InformeIng,
    // InformeIngresos, InformeGas, InformeGastos, GraficoIngresos, GraficoGastos, GraficoProductos,
    // OIngresos, Modificar, InformeProd, InformeProductos.
    windows.add<TFAcercaDe>(QStringLiteral("FAcercaDe"));
    // The keeper must outlive the windows that receive it. Session arranges this by declaring it
    // before the registry, since members are destroyed in reverse order.
    windows.add<TIngresoProductos>(QStringLiteral("IngresoProductos"), keeper);
    windows.add<TVentaProducto>(QStringLiteral("VentaProducto"), keeper);
    windows.add<TGastos>(QStringLiteral("Gastos"), keeper);
    windows.add<TInformeMovimientos>(QStringLiteral("InformeMovimientos"));
    addReportDialog<TInformeMovi>(windows, QStringLiteral("InformeMovi"),
                                  &WindowRegistry::InformeMovimientos);
    // InformeIng is registered before its holder InformeIngresos, so the holder does not exist yet
    // when this dialog is built. InformeMovi above is the opposite case, with its holder
    // registered first.
    addReportDialog<TInformeIng>(windows, QStringLiteral("InformeIng"), &WindowRegistry::InformeIngresos);
    windows.add<TInformeIngresos>(QStringLiteral("InformeIngresos"));
    addReportDialog<TInformeGas>(windows, QStringLiteral("InformeGas"), &WindowRegistry::InformeGastos);
    windows.add<TInformeGastos>(QStringLiteral("InformeGastos"));
    windows.add<TGraficoIngresos>(QStringLiteral("GraficoIngresos"));
    windows.add<TGraficoGastos>(QStringLiteral("GraficoGastos"));
    windows.add<TGraficoProductos>(QStringLiteral("GraficoProductos"));
    windows.add<TOIngresos>(QStringLiteral("OIngresos"), keeper);
    windows.add<TModificar>(QStringLiteral("Modificar"), keeper);
    // Only the dialog type is spelled out; the compiler deduces the holder type, here
    // TInformeProductos, from the accessor's return type.
    addReportDialog<TInformeProd>(windows, QStringLiteral("InformeProd"), &WindowRegistry::InformeProductos);
    windows.add<TInformeProductos>(QStringLiteral("InformeProductos"));
}

// The literal in each accessor repeats the name used at registration. Both are plain strings, so
// the compiler does not notice when only one of them is renamed.
TFAcercaDe* WindowRegistry::FAcercaDe() const {
    return find<TFAcercaDe>(QStringLiteral("FAcercaDe"));
}

TIngresoProductos* WindowRegistry::IngresoProductos() const {
    return find<TIngresoProductos>(QStringLiteral("IngresoProductos"));
}

TVentaProducto* WindowRegistry::VentaProducto() const {
    return find<TVentaProducto>(QStringLiteral("VentaProducto"));
}

TGastos* WindowRegistry::Gastos() const {
    return find<TGastos>(QStringLiteral("Gastos"));
}

// addReportDialog() takes the address of this accessor, so it has to stay const and without
// parameters to fit the member pointer type there.
TInformeMovimientos* WindowRegistry::InformeMovimientos() const {
    return find<TInformeMovimientos>(QStringLiteral("InformeMovimientos"));
}

TInformeMovi* WindowRegistry::InformeMovi() const {
    return find<TInformeMovi>(QStringLiteral("InformeMovi"));
}

TInformeIng* WindowRegistry::InformeIng() const {
    return find<TInformeIng>(QStringLiteral("InformeIng"));
}

TInformeIngresos* WindowRegistry::InformeIngresos() const {
    return find<TInformeIngresos>(QStringLiteral("InformeIngresos"));
}

TInformeGas* WindowRegistry::InformeGas() const {
    return find<TInformeGas>(QStringLiteral("InformeGas"));
}

TInformeGastos* WindowRegistry::InformeGastos() const {
    return find<TInformeGastos>(QStringLiteral("InformeGastos"));
}

TGraficoIngresos* WindowRegistry::GraficoIngresos() const {
    return find<TGraficoIngresos>(QStringLiteral("GraficoIngresos"));
}

TGraficoGastos* WindowRegistry::GraficoGastos() const {
    return find<TGraficoGastos>(QStringLiteral("GraficoGastos"));
}

TGraficoProductos* WindowRegistry::GraficoProductos() const {
    return find<TGraficoProductos>(QStringLiteral("GraficoProductos"));
}

TOIngresos* WindowRegistry::OIngresos() const {
    return find<TOIngresos>(QStringLiteral("OIngresos"));
}

TModificar* WindowRegistry::Modificar() const {
    return find<TModificar>(QStringLiteral("Modificar"));
}

TInformeProd* WindowRegistry::InformeProd() const {
    return find<TInformeProd>(QStringLiteral("InformeProd"));
}

TInformeProductos* WindowRegistry::InformeProductos() const {
    return find<TInformeProductos>(QStringLiteral("InformeProductos"));
}
