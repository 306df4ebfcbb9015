/*
 * Checks refundForLine, which splits the refund for some returned units of a sold line into net
 * amount, VAT and sales tax. Each case gives the line's sold quantity, unit price, tax amounts and
 * line total, then the expected shares and their sum.
 */
#include "features/returns/domain/line_refund.h"

#include <gtest/gtest.h>

using namespace quillo;

TEST(LineRefundTest, RefundsWhatTheReturnedUnitsCost) {
    struct Case {
        const char* what;
        OriginalSaleLookupItem item;  // only the amounts and quantity sold matter
        qint64 quantity;
        LineRefund refund;
        qint64 total;
    };
    const auto item = [](qint64 sold, qint64 unit, qint64 vat, qint64 salesTax, qint64 lineTotal) {
        return OriginalSaleLookupItem{"p", "P", sold, 0, unit, vat, salesTax, lineTotal};
    };
    // With taxes on top, 210 VAT over 3 sold is 70 a unit, so 2 units give 140 on a 2000 net. With
    // nothing sold there is no tax share, and the net is unit × quantity.
    const Case cases[] = {
        {"taxes on top of the price", item(3, 1000, 210, 0, 3210), 2, {2000, 140, 0}, 2140},
        {"taxes inside the price", item(2, 1075, 150, 0, 2150), 2, {2000, 150, 0}, 2150},
        {"part of an inclusive line", item(3, 1075, 225, 0, 3225), 1, {1000, 75, 0}, 1075},
        {"an inclusive share truncated", item(3, 1000, 209, 0, 3000), 2, {1862, 138, 0}, 2000},
        {"an untaxed line", item(4, 500, 0, 0, 2000), 3, {1500, 0, 0}, 1500},
        {"both taxes on top", item(2, 1000, 150, 40, 2190), 1, {1000, 75, 20}, 1095},
        {"both taxes inside", item(2, 1000, 140, 40, 2000), 1, {910, 70, 20}, 1000},
        {"nothing sold gives no shares", item(0, 1000, 150, 0, 1150), 1, {1000, 0, 0}, 1000},
    };
    for (const Case& c : cases) {
        const LineRefund refund = refundForLine(c.item, c.quantity);
        EXPECT_EQ(refund, c.refund) << c.what;
        EXPECT_EQ(refund.totalKobo(), c.total) << c.what;
    }
}
