#pragma once

#include <vector>

#include "fiscal/books/BookInputs.h"

// A small farm year for the books, written by hand: a sale with compensation and withholding, a subsidy,
// an expense with IVA, an expense without the seller's NIF, a second sale with livestock compensation,
// an expense without IVA, and movements of the years around it that the book leaves out.
inline Day bookDay(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
}

inline BookHolder reagpHolder() {
    BookHolder holder;
    holder.nif = "12345678Z";
    holder.name = "GARCIA LOPEZ, JUAN";
    holder.activityCode = "B01";
    holder.ivaRegime = VatRegime::Reagp;
    holder.incomeTaxMethod = IncomeTaxMethod::Direct;
    return holder;
}

inline BookHolder generalHolder() {
    BookHolder holder = reagpHolder();
    holder.ivaRegime = VatRegime::General;
    return holder;
}

inline BookMovement sale(int number, Day date, const char* description, double amount) {
    BookMovement m;
    m.number = number;
    m.date = date;
    m.type = BookMovementType::Sale;
    m.description = description;
    m.amount = amount;
    m.conceptCode = "I01";
    return m;
}

inline BookMovement otherIncome(int number, Day date, const char* description, double amount) {
    BookMovement m = sale(number, date, description, amount);
    m.type = BookMovementType::OtherIncome;
    m.conceptCode = "I07";
    return m;
}

inline BookMovement expense(int number, Day date, const char* description, double amount,
                            const char* conceptCode) {
    BookMovement m = sale(number, date, description, amount);
    m.type = BookMovementType::Expense;
    m.conceptCode = conceptCode;
    return m;
}

inline BookMovement withParty(BookMovement m, const char* nif, const char* name) {
    m.otherNif = nif;
    m.otherName = name;
    return m;
}

inline BookMovement withIva(BookMovement m, double rate, double amount) {
    m.ivaRate = rate;
    m.ivaAmount = amount;
    return m;
}

inline BookMovement withCompensation(BookMovement m, double rate, double amount) {
    m.compensationRate = rate;
    m.compensationAmount = amount;
    return m;
}

inline BookMovement withWithholding(BookMovement m, double rate, double amount) {
    m.withholdingRate = rate;
    m.withholdingAmount = amount;
    return m;
}

// The REAGP farmer's year 2025 (N as in the movement file: the intakes between them are not here).
inline std::vector<BookMovement> reagpYear() {
    BookMovement wheat =
        withParty(sale(2, bookDay(2025, 2, 10), "Trigo", 500), "B98000001", "COOPERATIVA SAN ISIDRO");
    wheat.invoiceSeries = "A";
    wheat.invoiceNumber = "17";
    wheat = withWithholding(withCompensation(wheat, 12, 60), 2, 10);
    BookMovement subsidy = withParty(otherIncome(3, bookDay(2025, 3, 5), "Subvención PAC", 2000), "Q2827003A",
                                     "FONDO ESPAÑOL DE GARANTIA AGRARIA");
    subsidy.conceptCode = "I03";
    BookMovement fuel = withIva(withParty(expense(5, bookDay(2025, 3, 20), "Gasoil", 121, "G03"), "A98000006",
                                          "ESTACION DE SERVICIO SL"),
                                21, 21);
    fuel.invoiceSeries = "F-2025";
    fuel.invoiceNumber = "311";
    return {
        withParty(sale(1, bookDay(2024, 12, 30), "Cebada", 800), "B98000001", "COOPERATIVA SAN ISIDRO"),
        wheat,
        subsidy,
        fuel,
        withIva(expense(7, bookDay(2025, 5, 2), "Semillas del mercado", 60.5, "G01"), 10, 5.5),
        withCompensation(
            withParty(sale(8, bookDay(2025, 8, 14), "Corderos", 1000), "B98000002", "CARNICAS DEL SUR SL"),
            10.5, 105),
        withParty(expense(9, bookDay(2025, 11, 3), "Seguro", 300, "G20"), "A28000001",
                  "SEGUROS DEL CAMPO SA"),
        withParty(sale(10, bookDay(2026, 1, 8), "Trigo", 700), "B98000001", "COOPERATIVA SAN ISIDRO"),
    };
}

// The same farm in the general regime: IVA on the sale instead of compensation, the lamb sale kept with
// its compensation (key 19).
inline std::vector<BookMovement> generalYear() {
    std::vector<BookMovement> year = reagpYear();
    for (BookMovement& m : year)
        if (m.description == std::string("Trigo") && m.number == 2)
            m = withIva(withCompensation(m, 0, 0), 10, 50);
    return year;
}
