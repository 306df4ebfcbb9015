/*
 * Checks that ListHeader places its captions over a list's columns. Stretch columns share whatever
 * is left after the fixed columns, the blanks and the two sides. The right edge moves in by the
 * width of the list's vertical scroll bar while that bar shows. The fixture puts a header above a
 * QListView in a 1280 x 720 window. The header has two stretch columns (stretch 1 and 2), a fixed
 * 100 px price column and a 40 px blank.
 */
#include "core/widgets/list_header.h"

#include "support/screen_fixture.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

// The left and right sides handed to the header; the tests work out the expected edges from them.
constexpr int kListHeaderLeft = 16;
constexpr int kListHeaderRight = 24;

class ListHeaderTest : public ScreenFixture {
protected:
    ListHeaderTest() {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        header = new ListHeader(QStringLiteral("testHeader"), kListHeaderLeft, kListHeaderRight);
        // Each caption keeps 8 px clear on its right, as contentsMargins shows below.
        header->setCellPadding(8);
        product = header->addColumn(QStringLiteral("PRODUCT"), 1);
        category = header->addColumn(QStringLiteral("CATEGORY"), 2);
        price = header->addFixedColumn(QStringLiteral("PRICE"), 100, Qt::AlignRight);
        header->addBlank(40);
        column->addWidget(header);
        list = new QListView;
        list->setModel(&rows);
        column->addWidget(list, 1);
        showRoot(root);
        // A fixed window size gives every run the same header width to divide.
        resizeWindow(1280, 720);
        settle();
    }

    QStringListModel rows;
    ListHeader* header;
    QListView* list;
    QLabel* product;
    QLabel* category;
    QLabel* price;
};

}  // namespace

TEST_F(ListHeaderTest, CaptionsSitOverTheirColumns) {
    const int width = header->width();
    // The fixed column and the blank after it end at the rows' right side.
    EXPECT_EQ(price->geometry().right() + 1, width - kListHeaderRight - 40);
    EXPECT_EQ(price->width(), 100);
    // The rest is shared by stretch alone, from the rows' left side.
    EXPECT_EQ(product->geometry().left(), kListHeaderLeft);
    EXPECT_EQ(category->geometry().left(), product->geometry().right() + 1);
    // shared is the space from the left side to the price column. Stretch 1 and 2 split it into a
    // third and two thirds, allowed 1 px for rounding.
    const int shared = price->geometry().left() - kListHeaderLeft;
    EXPECT_NEAR(product->width(), shared / 3, 1);
    EXPECT_NEAR(category->width(), shared * 2 / 3, 1);
    // Each caption keeps the cells' padding clear on its right, and takes the alignment given.
    EXPECT_EQ(category->contentsMargins().right(), 8);
    EXPECT_TRUE(price->alignment() & Qt::AlignRight);
    EXPECT_TRUE(header->property("listHeader").toBool());
    EXPECT_EQ(category->property("role").toString(), QStringLiteral("columnHeader"));
}

TEST_F(ListHeaderTest, CaptionsFollowTheRowsWhenTheScrollBarComesAndGoes) {
    // Ties the header to the list's vertical scroll bar. shownRight is read while the list is
    // still empty, with no bar showing.
    header->followScrollBar(list);
    const int shownRight = price->geometry().right();

    QStringList many;
    // 200 rows overflow the list at this window size, so its vertical scroll bar appears.
    for (int i = 0; i < 200; ++i) many << QStringLiteral("Row %1").arg(i);
    rows.setStringList(many);
    settle();
    // The bar's size-hint width is how far the captions are expected to move left.
    const int bar = list->verticalScrollBar()->sizeHint().width();
    ASSERT_GT(bar, 0);
    EXPECT_EQ(price->geometry().right(), shownRight - bar);

    // Sides set again later keep the bar's share.
    header->setSides(kListHeaderLeft, kListHeaderRight);
    settle();
    EXPECT_EQ(price->geometry().right(), shownRight - bar);

    // With one row the bar goes away and the captions return to where they began.
    rows.setStringList({QStringLiteral("One row")});
    settle();
    EXPECT_EQ(price->geometry().right(), shownRight);
}
