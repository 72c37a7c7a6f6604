/*
 * Holds the fixed tables of concept and activity codes and looks codes up in them. The tables are
 * compile-time arrays with static lifetime, so the spans and pointers handed out stay valid for
 * the whole run. The list functions expose a table in its written order, and the find functions
 * share one linear search that answers null for an unknown code.
 */
#include "fiscal/core/FiscalCodes.h"

namespace {

// quarterFigures names these codes one by one in its own lists, so a code added here does not
// enter box 08 until it is added there too.
constexpr TaxCode income[] = {
    {"I01", "Ingresos de explotación"},
    {"I02", "Ingresos financieros por aplazamiento o fraccionamiento de operaciones"},
    {"I03", "Subvenciones corrientes"},
    {"I04", "Imputación de subvenciones de capital"},
    {"I05", "IVA devengado (recargo de equivalencia y/o compensación agraria)"},
    {"I06", "Variación de existencias (incremento)"},
    {"I07", "Otros ingresos"},
    {"I08", "Autoconsumo de bienes y servicios"},
    {"I09", "Exceso de amortización deducida por libertad de amortización"},
};

// The order is not numeric: G45 and G46 follow G06, and GY4 comes before G14. Callers of
// expenseConcepts receive this order, so sorting the table would change what they list. GY4 and
// GY8 also show that a code cannot be treated as a letter and a number.
constexpr TaxCode expenses[] = {
    {"G01", "Compra de existencias"},
    {"G02", "Variación de existencias (disminución)"},
    {"G03", "Otros consumos de explotación"},
    {"G04", "Sueldos y salarios"},
    {"G05", "Seguridad Social a cargo de la empresa"},
    {"G06", "Seguridad Social y mutualidades del titular (hasta 1T 2024)"},
    {"G45", "Seguridad Social del titular de la actividad"},
    {"G46", "Aportaciones a mutualidades alternativas del titular"},
    {"G07", "Indemnizaciones"},
    {"G08", "Dietas y asignaciones de viajes del personal"},
    {"G09", "Aportaciones a sistemas de previsión social del personal"},
    {"G10", "Otros gastos de personal"},
    {"G11", "Gastos de manutención del contribuyente"},
    {"G12", "Arrendamientos y cánones"},
    {"G13", "Reparaciones y conservación"},
    {"GY4", "Suministros (electricidad, agua, gas, telefonía e internet)"},
    {"G14", "Suministro eléctrico"},
    {"G15", "Suministro de agua"},
    {"G16", "Suministro de gas"},
    {"G17", "Telefonía e internet"},
    {"G18", "Otros suministros"},
    {"G19", "Servicios de profesionales independientes"},
    {"G40", "Gastos de formalización de contratos"},
    {"G41", "Gastos de defensa jurídica"},
    {"G42", "Otras cantidades devengadas por terceros por servicios personales"},
    {"G20", "Primas de seguros"},
    {"G22", "Otros servicios exteriores"},
    {"G44", "Gastos de comunidad"},
    {"G23", "Intereses de deudas"},
    {"G24", "Otros gastos financieros"},
    {"G25", "IVA soportado (recargo de equivalencia y/o compensación agraria)"},
    {"G26", "Otros tributos fiscalmente deducibles"},
    {"GY8", "Amortización del inmovilizado material"},
    {"G27", "Amortización de edificios"},
    {"G28", "Amortización de instalaciones, mobiliario y resto del inmovilizado material"},
    {"G29", "Amortización de maquinaria"},
    {"G30", "Amortización de elementos de transporte"},
    {"G31", "Amortización de equipos electrónicos e informáticos"},
    {"G32", "Amortización de útiles y herramientas"},
    {"G33", "Amortización de ganado y cultivos amortizables"},
    {"G38", "Amortización del inmovilizado inmaterial"},
    {"G34", "Pérdidas por insolvencias de deudores"},
    {"G35", "Mecenazgo: convenios de colaboración"},
    {"G36", "Mecenazgo: gastos en actividades de interés general"},
    {"G43", "Saldos de dudoso cobro"},
    {"G37", "Otros conceptos fiscalmente deducibles (excepto provisiones)"},
    {"G39", "Provisiones fiscalmente deducibles"},
};

// B01 to B06 are the activities quarterFigures accepts; A02 is known here but refused there.
constexpr TaxCode farmActivities[] = {
    {"B01", "Actividad agrícola"},      {"B02", "Actividad ganadera dependiente"},
    {"B03", "Actividad forestal"},      {"B04", "Producción de mejillón en batea"},
    {"B05", "Actividad pesquera"},      {"B06", "Otras actividades no sujetas al IAE"},
    {"A02", "Ganadería independiente"},
};

// Compares whole codes exactly, case included, so "i01" or an empty code finds nothing. The result
// points into the table itself: callers must test it for null and never free it.
const TaxCode* find(std::span<const TaxCode> codes, std::string_view code) {
    for (const TaxCode& entry : codes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

} // namespace

namespace FiscalCodes {

std::span<const TaxCode> incomeConcepts() {
    return income;
}

std::span<const TaxCode> expenseConcepts() {
    return expenses;
}

std::span<const TaxCode> activities() {
    return farmActivities;
}

// Looks only at the first letter and does not check that the code is in the table. Of the listed
// activities only A02 qualifies; an empty code gives false.
bool activityNeedsHeading(std::string_view activity) {
    return activity.starts_with('A');
}

const TaxCode* findIncomeConcept(std::string_view code) {
    return find(income, code);
}

// Income and expense codes are searched apart, so "I01" is unknown here although findIncomeConcept
// finds it.
const TaxCode* findExpenseConcept(std::string_view code) {
    return find(expenses, code);
}

const TaxCode* findActivity(std::string_view code) {
    return find(farmActivities, code);
}

} // namespace FiscalCodes
