#pragma once

#include <string>
#include <vector>

// The farm year of the fixture folder tests/fixtures/fiscal/farm-year, entered by the commands: a
// harvest; in 1T a sale of 500,00 with 12 % compensation and 2 % withheld, a subsidy of 2.000,00 (I03)
// and an expense of 121,00 with 21 % IVA; in 2T a sale of 300,00 and an expense of 60,50, each offered
// what its description was given before (compensation and withholding, NIF and IVA).
inline const std::vector<std::vector<std::string>> farmYear = {
    {"producto", "TRIGO", "K"},
    {"titular", "--nif", "12345678Z", "--nombre", "GARCIA LOPEZ, JUAN", "--actividad", "B01", "--iva",
     "reagp", "--irpf", "directa"},
    {"ingreso-producto", "10/01/2025", "TRIGO", "1000"},
    {"venta", "15/02/2025", "1", "200", "2,5"},
    {"fiscal", "2", "--nif", "B12345674", "--nombre", "COOPERATIVA DEL CAMPO", "--factura", "A/17",
     "--compensacion", "12", "--retencion", "2"},
    {"otro-ingreso", "20/03/2025", "Subvención PAC", "2000"},
    {"fiscal", "3", "--nif", "Q2826000H", "--nombre", "FEGA", "--concepto", "I03"},
    {"gasto", "25/03/2025", "Gasoil", "121"},
    {"fiscal", "4", "--nif", "A58818501", "--nombre", "ESTACION DE SERVICIO", "--factura", "F-1",
     "--tipo-iva", "21"},
    {"venta", "10/05/2025", "1", "100", "3"},
    {"fiscal", "5", "--nif", "B12345674", "--nombre", "COOPERATIVA DEL CAMPO", "--factura", "A/40"},
    {"gasto", "26/06/2025", "Gasoil", "60,5"},
    {"fiscal", "6", "--factura", "F-2"},
};
