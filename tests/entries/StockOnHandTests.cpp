#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "data/ValueText.h"
#include "entries/core/SaleStep.h"
#include "entries/core/StockOnHand.h"

namespace {

double as15Digits(double value) {
    return *parseDecimal(formatGeneral15(value), '.');
}

// The least amount the file can tell apart in a positive PESO.
double unitOf(double stock) {
    return std::pow(10.0, std::floor(std::log10(stock)) - 14);
}

} // namespace

// Whatever the stock shows is what the sale step lets sell: all of it passes, and a quantity that would
// take the stored VENDIDO past PESO by what the file can tell apart does not (twice that step, since the
// quantity is itself rounded to 15 digits).
TEST(StockOnHand, WhatIsShownLeftIsExactlyWhatTheSaleAllows) {
    struct Case {
        double stock, sold, left;
    } cases[] = {
        {10, 4, 6}, {1500, 500, 1000}, {0.3, 0.1, 0.2}, {250.5, 0.25, 250.25}, {10, 12, -2}, {5, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sellableQuantity(c.stock, c.sold), c.left) << c.stock << " - " << c.sold;
        EXPECT_TRUE(saleWithinStock(c.left, c.sold, c.stock));
    }
    std::mt19937 random(14);
    std::uniform_real_distribution<double> amount(0.001, 1e6);
    for (int i = 0; i < 20000; ++i) {
        const double stock = as15Digits(amount(random));
        const double sold = as15Digits(std::uniform_real_distribution<double>(0, stock)(random));
        const double left = sellableQuantity(stock, sold);
        ASSERT_EQ(left, as15Digits(left));
        ASSERT_TRUE(saleWithinStock(left, sold, stock)) << stock << " - " << sold << " = " << left;
        if (left > 0) {
            ASSERT_FALSE(saleWithinStock(as15Digits(left + 2 * unitOf(stock)), sold, stock))
                << stock << " - " << sold << " = " << left;
        }
    }
}

namespace {

void appendIntake(TMemTable& movements, const char* product, double broughtIn, double sold) {
    movements.Append();
    movements.FieldByName("FECHA").SetAsDate(Day{std::chrono::days{10000}});
    movements.FieldByName("TIPO").SetAsString(FileText::fromBytes(MovementType::Intake));
    movements.FieldByName("DESC").SetAsString(FileText::fromBytes(product));
    movements.FieldByName("PESO").SetAsFloat(broughtIn);
    movements.FieldByName("VENDIDO").SetAsFloat(sold);
    movements.Post();
}

} // namespace

// An intake sold beyond what it brought in keeps its negative remainder in the listing, marked, but adds
// nothing to its product's total: the total is what the sale window still lets sell, intake by intake.
TEST(StockOnHand, OversoldIntakeCountsNothingInItsProductsTotal) {
    auto movements = openTable(RecordLayouts::movement(), "TablaMovimientos");
    auto catalogue = openTable(RecordLayouts::product(), "TablaProductos");
    appendIntake(*movements, "Trigo", 100, 150);
    appendIntake(*movements, "Trigo", 100, 0);
    appendIntake(*movements, "Avena", -5, 0); // a negative intake the editing window can leave
    appendIntake(*movements, "Avena", 8, 3);
    appendIntake(*movements, "Cebada", 10, 10); // sold out exactly: not oversold
    const StockOnHand stock = stockOnHand(*movements, *catalogue);
    ASSERT_EQ(stock.intakes.size(), 5u);
    EXPECT_EQ(stock.intakes[0].left, -50);
    EXPECT_TRUE(stock.intakes[0].oversold());
    EXPECT_FALSE(stock.intakes[1].oversold());
    EXPECT_TRUE(stock.intakes[2].oversold());
    EXPECT_FALSE(stock.intakes[4].oversold());
    ASSERT_EQ(stock.products.size(), 3u);
    struct Expected {
        double broughtIn, sold, left;
    } expected[] = {{200, 150, 100}, {3, 3, 5}, {10, 10, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stock.products[i].broughtIn, expected[i].broughtIn) << i;
        EXPECT_EQ(stock.products[i].sold, expected[i].sold) << i;
        EXPECT_EQ(stock.products[i].left, expected[i].left) << i;
    }
}
