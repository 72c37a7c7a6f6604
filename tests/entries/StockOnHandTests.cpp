#include <cmath>
#include <random>

#include <gtest/gtest.h>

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
