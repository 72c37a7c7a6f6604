/*
 * Checks the fiscal rules on values in memory, with no files or windows. A movement and the detail
 * attached to it go through three functions: appliedInput merges typed values into a detail or
 * refuses them with a ZalvoError, figuresOf turns a detail and its movement into base, taxes and
 * concept, and detailOffered proposes a detail for a movement from those already kept. Two small
 * builders supply the movement and the holder that these calls need, and the larger groups of
 * cases run from tables.
 */
#include <gtest/gtest.h>

#include "data/Errors.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/core/FiscalSteps.h"

namespace {

// The three middle figures of the key are fixed at 0, so movements with the same date, type,
// description and amount get equal keys.
MovementRow movement(const char* type, const char* description, double amount,
                     const char* date = "15/02/2025") {
    MovementRow row;
    row.type = type;
    row.description = FileText::fromBytes(description);
    row.amount = amount;
    row.key = {date, type, description, "0", "0", "0", formatGeneral15(amount)};
    row.dated = true;
    // The result is dereferenced unchecked, so `date` has to be a real date in dd/mm/yyyy form.
    row.date = *parseDate(date);
    return row;
}

TEST(DetailFiguresTest, AmountsFollowFromRatesUnlessGiven) {
    struct Case {
        const char* what;
        const char* type;
        double amount;
        FiscalDetail detail;
        double base, vat, compensation, withholding;
    };
    const auto with = [](auto change) {
        FiscalDetail detail;
        change(detail);
        return detail;
    };
    // A sale's amount is its base and taxes are worked out on it: 12 % of 500 is 60, and 10.5 % of
    // 123.10 is 12.9255, which becomes 12.93. An expense's amount already holds its IVA, so the
    // base is divided out: 10 / 1.21 = 8.26, and the other 1.74 is the IVA, which keeps the two
    // adding up to 10.
    const Case cases[] = {
        {"sale with compensation and withholding", "V", 500, with([](FiscalDetail& d) {
             d.compensationRate = 12;
             d.withholdingRate = 2;
         }),
         500, 0, 60, 10},
        {"livestock compensation, half cent rounds up", "V", 123.10,
         with([](FiscalDetail& d) { d.compensationRate = 10.5; }), 123.10, 0, 12.93, 0},
        {"compensation given stays", "V", 500, with([](FiscalDetail& d) {
             // The rate alone would give 60; an amount that is given wins over it.
             d.compensationRate = 12;
             d.compensation = 59.99;
         }),
         500, 0, 59.99, 0},
        {"general regime sale: IVA on top of the base", "V", 200,
         with([](FiscalDetail& d) { d.vatRate = 10; }), 200, 20, 0, 0},
        {"expense paid with IVA inside", "G", 121, with([](FiscalDetail& d) { d.vatRate = 21; }), 100, 21, 0,
         0},
        {"expense IVA rounds to cents", "G", 10, with([](FiscalDetail& d) { d.vatRate = 21; }), 8.26, 1.74, 0,
         0},
        {"expense IVA given", "G", 100, with([](FiscalDetail& d) {
             // With the IVA given, the base is what remains, 100 - 10 = 90, and the 21 % isn't
             // used to split the amount.
             d.vatRate = 21;
             d.vat = 10;
         }),
         90, 10, 0, 0},
        {"expense without IVA", "G", 55.5, FiscalDetail{}, 55.5, 0, 0, 0},
        {"subsidy: no taxes", "O", 2000, FiscalDetail{}, 2000, 0, 0, 0},
        {"withholding on an expense's base", "G", 121, with([](FiscalDetail& d) {
             // The withholding is 15 % of the base of 100, not of the 121 paid, which would be
             // 18.15.
             d.vatRate = 21;
             d.withholdingRate = 15;
         }),
         100, 21, 0, 15},
    };
    for (const Case& c : cases) {
        const DetailFigures figures = figuresOf(c.detail, movement(c.type, "X", c.amount));
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so a figure that
        // wasn't rounded to cents, such as 12.9255, would fail.
        EXPECT_DOUBLE_EQ(figures.base, c.base) << c.what;
        EXPECT_DOUBLE_EQ(figures.vat, c.vat) << c.what;
        EXPECT_DOUBLE_EQ(figures.compensation, c.compensation) << c.what;
        EXPECT_DOUBLE_EQ(figures.withholding, c.withholding) << c.what;
    }
}

// Without a code of its own a detail takes one from the movement's type: I01 for V, I07 for O, G03
// for G. A code that is given replaces it, and conceptGiven is then true.
TEST(DetailFiguresTest, EmptyConceptMeansTheTypesDefault) {
    EXPECT_EQ(figuresOf({}, movement("V", "TRIGO", 1)).conceptCode, "I01");
    EXPECT_EQ(figuresOf({}, movement("O", "PAC", 1)).conceptCode, "I07");
    EXPECT_EQ(figuresOf({}, movement("G", "Gasoil", 1)).conceptCode, "G03");
    FiscalDetail given;
    given.conceptCode = "I03";
    const DetailFigures figures = figuresOf(given, movement("O", "PAC", 1));
    EXPECT_EQ(figures.conceptCode, "I03");
    EXPECT_TRUE(figures.conceptGiven);
}

TEST(AmountTextTest, SpanishForm) {
    EXPECT_EQ(amountText(2560), "2.560,00");
    EXPECT_EQ(amountText(-41.2), "-41,20");
    EXPECT_EQ(amountText(1234567.891), "1.234.567,89");
    // Rounds to zero, so the minus sign has to go too.
    EXPECT_EQ(amountText(-0.001), "0,00");
    EXPECT_EQ(rateText(10.5), "10,5");
}

Holder holderIn(VatRegime regime) {
    Holder holder;
    holder.vat = regime;
    return holder;
}

TEST(DetailInputTest, RefusesWhatTheRegimeOrTheBooksDoNotAllow) {
    struct Case {
        const char* what;
        const char* type;
        VatRegime regime;
        DetailInput input;
        const char* message;
    };
    const auto in = [](auto change) {
        DetailInput input;
        change(input);
        return input;
    };
    // Each row names a fragment of the message it expects, so an input refused for some other
    // reason still fails the test.
    const Case cases[] = {
        {"compensation rate", "V", VatRegime::Reagp, in([](DetailInput& i) { i.compensationRate = 11; }),
         "12 %"},
        {"compensation on an expense", "G", VatRegime::Reagp,
         in([](DetailInput& i) { i.compensationRate = 12; }), "Solo una venta"},
        {"compensation in the general regime", "V", VatRegime::General,
         in([](DetailInput& i) { i.compensationRate = 12; }), "régimen general"},
        {"IVA on a REAGP sale", "V", VatRegime::Reagp, in([](DetailInput& i) { i.vatRate = 10; }), "REAGP"},
        {"unknown IVA rate", "G", VatRegime::Reagp, in([](DetailInput& i) { i.vatRate = 19; }),
         "no es de los"},
        {"amount without rate", "V", VatRegime::Reagp, in([](DetailInput& i) { i.withholding = 10; }),
         "Falta el tipo"},
        {"withholding rate", "V", VatRegime::Reagp, in([](DetailInput& i) { i.withholdingRate = 100; }),
         "entre 0 y 99,99"},
        {"expense concept on a sale", "V", VatRegime::Reagp,
         in([](DetailInput& i) { i.conceptCode = "G03"; }), "de ingreso"},
        {"unknown expense concept", "G", VatRegime::Reagp, in([](DetailInput& i) { i.conceptCode = "G21"; }),
         "de gasto"},
        {"wrong NIF", "G", VatRegime::Reagp, in([](DetailInput& i) { i.taxId = "B12345675"; }), "NIF"},
        {"expense invoice beyond the book's column", "G", VatRegime::Reagp, in([](DetailInput& i) {
             // 20 + 1 + 20 = 41 characters, one over the limit of 40, though neither half alone is
             // over 20.
             i.invoice = FileText::fromBytes(std::string(20, 'S') + "/" + std::string(20, '1'));
         }),
         "40 caracteres en total"},
        {"long invoice number", "G", VatRegime::Reagp,
         in([](DetailInput& i) { i.invoice = FileText::fromBytes("A/" + std::string(21, '1')); }),
         "20 caracteres"},
    };
    for (const Case& c : cases) {
        try {
            appliedInput({}, c.input, movement(c.type, "X", 100), holderIn(c.regime));
            ADD_FAILURE() << c.what << " was taken";
        } catch (const ZalvoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(DetailInputTest, PartsLeftOutKeepWhatTheDetailHad) {
    DetailInput first;
    first.taxId = "b-12345674";
    // Split at the last slash, so a series may hold slashes itself.
    first.invoice = FileText("2025/A/17");
    first.compensationRate = 12;
    first.compensation = 59.5;
    FiscalDetail detail = appliedInput({}, first, movement("V", "TRIGO", 500), holderIn(VatRegime::Reagp));
    EXPECT_EQ(detail.taxId, "B12345674");
    EXPECT_EQ(detail.series, FileText("2025/A"));
    EXPECT_EQ(detail.number, FileText("17"));

    DetailInput second;
    second.withholdingRate = 2;
    second.compensationRate = 12; // a rate given again lets its amount follow from it
    detail = appliedInput(detail, second, movement("V", "TRIGO", 500), holderIn(VatRegime::Reagp));
    EXPECT_EQ(detail.taxId, "B12345674");
    // The 59.5 from the first input is gone, so figuresOf would work out 12 % of 500 = 60 again.
    EXPECT_FALSE(detail.compensation);
    EXPECT_EQ(detail.withholdingRate, 2.0);

    DetailInput longSaleInvoice;
    // The same 41 characters that are refused for an expense are accepted for a sale.
    longSaleInvoice.invoice = FileText::fromBytes(std::string(20, 'S') + "/" + std::string(20, '1'));
    EXPECT_EQ(
        appliedInput({}, longSaleInvoice, movement("V", "TRIGO", 500), std::nullopt).number.bytes().size(),
        20u)
        << "the income book has a column each for the series and the number";

    DetailInput clear;
    clear.taxId = "";
    detail = appliedInput(detail, clear, movement("V", "TRIGO", 500), std::nullopt);
    EXPECT_EQ(detail.taxId, "");
}

TEST(DescriptionDefaultsTest, TheLastDetailOfTheSameDescriptionIsOffered) {
    const std::vector<MovementRow> rows = {
        movement("G", "Gasoil", 121, "01/01/2025"), movement("G", "Gasoil", 60.5, "01/02/2025"),
        movement("V", "Gasoil", 10, "01/03/2025"),  movement("G", "Gasoil", 30, "01/04/2025"),
        movement("G", "Abono", 30, "01/04/2025"),
    };
    FiscalDetail older;
    older.movement = rows[0].key;
    older.taxId = "A58818501";
    older.vatRate = 21;
    older.number = FileText("F-1");
    FiscalDetail newer = older;
    newer.movement = rows[1].key;
    newer.taxId = "B12345674";
    newer.vat = 10.5;
    // The newer detail stands first, so picking the last element of this list would give the wrong
    // one: what counts is which movement is the later.
    const std::vector<FiscalDetail> details = {newer, older};

    // Row 3 has no detail of its own. Rows 0 and 1 share its type and description, and row 1 is
    // the later, so its NIF and rate are offered, tied to row 3's key.
    const FiscalDetail offered = detailOffered(details, rows, 3);
    EXPECT_EQ(offered.taxId, "B12345674");
    EXPECT_EQ(offered.vatRate, 21.0);
    EXPECT_FALSE(offered.vat) << "amounts belong to their own movement";
    EXPECT_TRUE(offered.number.empty()) << "so does the invoice";
    EXPECT_EQ(offered.movement, rows[3].key);
    EXPECT_EQ(detailOffered(details, rows, 2).taxId, "") << "a sale is not an expense";
    EXPECT_EQ(detailOffered(details, rows, 4).taxId, "");
    EXPECT_EQ(detailOffered(details, rows, 0).number, FileText("F-1")) << "its own detail as it is";
}

} // namespace
