#include "core/domain/catalogue_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillo;

namespace {

std::vector<CatalogProduct> rowsNamed(std::size_t count) {
    std::vector<CatalogProduct> rows(count);
    for (std::size_t i = 0; i < count; ++i)
        rows[i].id = QStringLiteral("p%1").arg(i, 6, 10, QLatin1Char('0'));
    return rows;
}

}  // namespace

// Lists of a few blocks and a part block: every row where the vector had it, by index and by
// iterator, and a search that crosses block boundaries.
TEST(CatalogueRowsTest, KeepsTheRowsOfTheVectorInOrderAcrossBlocks) {
    for (std::size_t count : {std::size_t(0), std::size_t(1), CatalogueRows::kBlockRows,
                              2 * CatalogueRows::kBlockRows + 7}) {
        SCOPED_TRACE(count);
        const std::vector<CatalogProduct> rows = rowsNamed(count);
        const CatalogueRows kept(rows);
        EXPECT_EQ(kept.size(), count);
        EXPECT_EQ(kept.empty(), count == 0);
        EXPECT_EQ(kept.toVector(), rows);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), rows.begin(), rows.end()));
        for (const CatalogProduct& row : rows) {
            const auto at = std::lower_bound(
                kept.begin(), kept.end(), row,
                [](const CatalogProduct& a, const CatalogProduct& b) { return a.id < b.id; });
            ASSERT_NE(at, kept.end());
            EXPECT_EQ(at->id, row.id);
        }
    }
    EXPECT_THROW(CatalogueRows(rowsNamed(3)).at(3), std::out_of_range);
}

// Setting a row in a copy leaves the original as it was and changes only that row.
TEST(CatalogueRowsTest, SettingARowLeavesEarlierCopiesAlone) {
    const std::vector<CatalogProduct> rows = rowsNamed(3 * CatalogueRows::kBlockRows);
    const CatalogueRows before(rows);
    CatalogueRows after = before;
    CatalogProduct sold = rows[CatalogueRows::kBlockRows + 3];
    sold.stockOnHand = 41;
    after.set(CatalogueRows::kBlockRows + 3, sold);

    EXPECT_EQ(before.toVector(), rows);
    std::vector<CatalogProduct> expected = rows;
    expected[CatalogueRows::kBlockRows + 3] = sold;
    EXPECT_EQ(after.toVector(), expected);
    EXPECT_NE(after, before);
    after.set(CatalogueRows::kBlockRows + 3, rows[CatalogueRows::kBlockRows + 3]);
    EXPECT_EQ(after, before);
}
