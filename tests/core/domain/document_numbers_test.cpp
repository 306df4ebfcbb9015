#include "core/domain/document_numbers.h"

#include <gtest/gtest.h>

using namespace quillo;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

}  // namespace

TEST(DocumentNumbersTest, ClockBasedNumbersFollowTheInstantNotTheZone) {
    const QDateTime noon = utc(2025, 6, 1, 12, 0, 0);
    // The same instant seen in local time gives the same numbers.
    for (const QDateTime& at : {noon, noon.toLocalTime()}) {
        EXPECT_EQ(receiptNumber(at), "R-1748779200000");
        EXPECT_EQ(purchaseOrderNumber(at), "PO-MBDLZEO0");
    }
    EXPECT_EQ(purchaseOrderNumber(utc(2026, 1, 1, 0, 0, 0)), "PO-MJUOHS00");
    EXPECT_EQ(receiptNumber(utc(2001, 9, 9, 1, 46, 40)), "R-1000000000000");
}

TEST(DocumentNumbersTest, TransferNumbersTakeTheUtcYearAndFiveDigitsOfMilliseconds) {
    EXPECT_EQ(transferNumber(utc(2025, 6, 1, 12, 0, 1, 234)), "IBT-2025-01234");
    EXPECT_EQ(transferNumber(utc(2025, 12, 31, 23, 30, 0)), "IBT-2025-00000");
    // 23:30 UTC on New Year's Eve is already 2026 in Kiritimati: the year is the UTC one.
    EXPECT_EQ(transferNumber(utc(2025, 12, 31, 23, 30, 0).toLocalTime()), "IBT-2025-00000");
    // Dispatches a multiple of 100 seconds apart share a number.
    EXPECT_EQ(transferNumber(utc(2025, 6, 1, 12, 1, 41, 234)), "IBT-2025-01234");
}

TEST(DocumentNumbersTest, ReturnNumbersCountOnFromTheStoredRows) {
    EXPECT_EQ(returnNumber(0), "RET-0001");
    EXPECT_EQ(returnNumber(41), "RET-0042");
    EXPECT_EQ(returnNumber(9999), "RET-10000");
    EXPECT_EQ(returnNumber(12344), "RET-12345");
}
