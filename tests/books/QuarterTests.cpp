// Modelo 130 section II from the book lines of the quarter alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BookFixtures.h"
#include "fiscal/books/QuarterFigures.h"

namespace {

// A sale of 500,00 with 12 % compensation and 2 % withheld and a subsidy of 2.000,00 in the first quarter,
// then one sale in the second and one expense and a sale in the fourth.
std::vector<BookMovement> exampleYear() {
    // The calls nest from the inside out: sale, expense or otherIncome makes the movement, and
    // each wrapper adds one detail to it. A sale's amount is without its compensation or IVA,
    // while an expense's amount includes its IVA, so the 242 stands for a base of 200 plus 42.
    return {
        withWithholding(
            withCompensation(withParty(sale(1, bookDay(2025, 2, 10), "Trigo", 500), "B98000001", "COOP"), 12,
                             60),
            2, 10),
        withParty(otherIncome(2, bookDay(2025, 3, 5), "Subvención", 2000), "Q2827003A", "FEGA"),
        withWithholding(withParty(sale(3, bookDay(2025, 5, 20), "Cebada", 1250.40), "B98000001", "COOP"), 2,
                        25.01),
        withIva(withParty(expense(4, bookDay(2025, 10, 2), "Gasoil", 242, "G03"), "A98000006", "GASOLINERA"),
                21, 42),
        withCompensation(withParty(sale(5, bookDay(2025, 12, 31), "Corderos", 800), "B98000002", "CARNICAS"),
                         10.5, 84),
        // The next year's first quarter is not this year's.
        withParty(sale(6, bookDay(2026, 1, 2), "Trigo", 999), "B98000001", "COOP"),
    };
}

// A quarter and the whole text expected for it. The text is compared as one string, so the labels,
// the order of the lines and the final line break all count.
struct QuarterCase {
    int quarter;
    const char* text;
};

class Quarter : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(Quarter, BoxesOfItsOwnQuarterOnly) {
    const QuarterCase& c = GetParam();
    // The last argument chooses the layout: false gives the text to read, true the CSV checked in
    // QuarterCsv.
    EXPECT_EQ(quarterText(quarterFigures(reagpHolder(), exampleYear(), 2025, c.quarter), false), c.text);
}

// First quarter: 500 + 60 + 2000 = 2560, of which 2 % is 51,20, less the 10 withheld leaves 41,20.
// Second quarter: 2 % of 1250,40 is 25,008, shown as 25,01, and the 25,01 withheld brings the
// payment to zero. Fourth quarter: 800 + 84 = 884, and 884 - 242 leaves 642. The sale of 31
// December checks that the last day of the year still counts.
INSTANTIATE_TEST_SUITE_P(
    OfTheExampleYear, Quarter,
    ::testing::Values(
        QuarterCase{1, "[08] Volumen de ingresos del trimestre: 2.560,00\n"
                       "[09] 2 % del importe de la casilla [08]: 51,20\n"
                       "[10] A deducir: retenciones e ingresos a cuenta soportados del trimestre: 10,00\n"
                       "[11] Pago fraccionado previo del trimestre: 41,20\n"
                       "Compensaciones recibidas (REAGP): 60,00\n"
                       "Ingresos del trimestre: 2.560,00\n"
                       "Gastos del trimestre: 0,00\n"
                       "Diferencia: 2.560,00\n"},
        QuarterCase{2, "[08] Volumen de ingresos del trimestre: 1.250,40\n"
                       "[09] 2 % del importe de la casilla [08]: 25,01\n"
                       "[10] A deducir: retenciones e ingresos a cuenta soportados del trimestre: 25,01\n"
                       "[11] Pago fraccionado previo del trimestre: 0,00\n"
                       "Compensaciones recibidas (REAGP): 0,00\n"
                       "Ingresos del trimestre: 1.250,40\n"
                       "Gastos del trimestre: 0,00\n"
                       "Diferencia: 1.250,40\n"},
        // REAGP: the expense's IVA is an expense too (G25), so all 242,00 paid count.
        QuarterCase{4, "[08] Volumen de ingresos del trimestre: 884,00\n"
                       "[09] 2 % del importe de la casilla [08]: 17,68\n"
                       "[10] A deducir: retenciones e ingresos a cuenta soportados del trimestre: 0,00\n"
                       "[11] Pago fraccionado previo del trimestre: 17,68\n"
                       "Compensaciones recibidas (REAGP): 84,00\n"
                       "Ingresos del trimestre: 884,00\n"
                       "Gastos del trimestre: 242,00\n"
                       "Diferencia: 642,00\n"}),
    [](const ::testing::TestParamInfo<QuarterCase>& param) {
        // Gives test names ending in 1T, 2T and 4T, the way the books write the quarter.
        return std::to_string(param.param.quarter) + "T";
    });

// Withholdings above the 2 % leave a negative payment, which the box shows with its sign.
TEST(QuarterPayment, MayBeNegativeButTheTwoPercentMayNot) {
    std::vector<BookMovement> movements = {
        withWithholding(withParty(sale(1, bookDay(2025, 4, 1), "Trigo", 1000), "B98000001", "COOP"), 15, 150),
        // A credit note larger than the quarter's sales.
        withParty(sale(2, bookDay(2025, 4, 2), "Devolución", -1500), "B98000001", "COOP"),
    };
    const QuarterFigures figures = quarterFigures(reagpHolder(), movements, 2025, 2);
    // The credit note takes the volume to 1000 - 1500 = -500. Two per cent of that would be -10,
    // but box 09 stops at 0. The 150 withheld is then subtracted from 0, not from -10, which gives
    // -150 in box 11.
    EXPECT_DOUBLE_EQ(figures.box08, -500);
    EXPECT_DOUBLE_EQ(figures.box09, 0);
    EXPECT_DOUBLE_EQ(figures.box10, 150);
    EXPECT_DOUBLE_EQ(figures.box11, -150);
}

// In the general regime the IVA charged is no income and the IVA deducted no expense.
TEST(QuarterGeneralRegime, CountsBasesNotIva) {
    // The sale is entered as 1000 with 100 of IVA on top, the expense as 121 with 21 of IVA
    // inside. The figures must therefore come out as 1000 and 121 - 21 = 100.
    std::vector<BookMovement> movements = {
        withIva(withParty(sale(1, bookDay(2025, 1, 15), "Trigo", 1000), "B98000001", "COOP"), 10, 100),
        withIva(withParty(expense(2, bookDay(2025, 2, 1), "Gasoil", 121, "G03"), "A98000006", "GASOLINERA"),
                21, 21),
    };
    const QuarterFigures figures = quarterFigures(generalHolder(), movements, 2025, 1);
    EXPECT_DOUBLE_EQ(figures.box08, 1000);
    EXPECT_DOUBLE_EQ(figures.box09, 20);
    EXPECT_DOUBLE_EQ(figures.expenses, 100);
}

TEST(QuarterObjectiveEstimation, GivesTheIncomeVolumeAndItsTwoPercentWithoutBoxes) {
    BookHolder holder = reagpHolder();
    // Only the method changes from the holder of the other tests. The volume and its 2 % stay at
    // 2.560,00 and 51,20, but the box numbers and the lines for withholdings and payment
    // disappear, and a first line names modelo 131.
    holder.incomeTaxMethod = IncomeTaxMethod::Objective;
    const std::string text = quarterText(quarterFigures(holder, exampleYear(), 2025, 1), false);
    EXPECT_EQ(text, "Estimación objetiva (módulos): pago fraccionado del modelo 131, no del 130\n"
                    "Volumen de ingresos del trimestre: 2.560,00\n"
                    "2 % del volumen de ingresos: 51,20\n"
                    "Compensaciones recibidas (REAGP): 60,00\n"
                    "Ingresos del trimestre: 2.560,00\n"
                    "Gastos del trimestre: 0,00\n"
                    "Diferencia: 2.560,00\n");
}

TEST(QuarterOtherActivity, IndependentLivestockGetsAMessageNotBoxes) {
    BookHolder holder = reagpHolder();
    holder.activityCode = "A02";
    holder.iaeHeading = "0121";
    // A try block instead of EXPECT_THROW, because the message has to be examined too. Returning
    // normally reaches ADD_FAILURE, and an exception of another type is not caught here, so
    // GoogleTest fails the test.
    try {
        quarterFigures(holder, exampleYear(), 2025, 1);
        ADD_FAILURE() << "boxes computed for an A02 activity";
    } catch (const QuarterNotComputed& refused) {
        // Looks for fragments only: the section of the form that applies and the activity code
        // that caused the refusal. The rest of the wording is free to change.
        EXPECT_NE(std::string(refused.what()).find("apartado I del modelo 130"), std::string::npos);
        EXPECT_NE(std::string(refused.what()).find("«A02»"), std::string::npos);
    }
}

TEST(QuarterCsv, HasOneLineABoxWithAmountsWithoutGrouping) {
    // The comma is the decimal sign, so fields are separated by semicolons, and amounts drop the
    // grouping point: 2560,00 instead of 2.560,00. Lines without a box keep an empty first field,
    // so each line has three.
    EXPECT_EQ(quarterText(quarterFigures(reagpHolder(), exampleYear(), 2025, 1), true),
              "casilla;concepto;importe\n"
              "[08];Volumen de ingresos del trimestre;2560,00\n"
              "[09];2 % del importe de la casilla [08];51,20\n"
              "[10];A deducir: retenciones e ingresos a cuenta soportados del trimestre;10,00\n"
              "[11];Pago fraccionado previo del trimestre;41,20\n"
              ";Compensaciones recibidas (REAGP);60,00\n"
              ";Ingresos del trimestre;2560,00\n"
              ";Gastos del trimestre;0,00\n"
              ";Diferencia;2560,00\n");
}

} // namespace
