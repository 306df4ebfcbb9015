/*
 * Exercises the inventory list screen and the per-product stock page through the real widget tree.
 * Each test seeds products, movements and batches through the fixture, opens the screen, and reads
 * results back through custom item roles, labels found by object name, pixel colours and
 * screenshots. Row lookups go by display name, so names must be unique within a test. The product
 * page is reached by opening a row and polling the window until its movement history stops
 * loading. One plain test checks the adjustment input parser without any widgets.
 */
#include "features/inventory/presentation/inventory_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/status_badge.h"
#include "features/inventory/domain/stock_adjustment_input.h"
#include "features/inventory/presentation/product_inventory_screen.h"
#include "features/inventory/presentation/stock_row_roles.h"
#include "features/inventory/presentation/stock_screen_fixture.h"
#include "support/log_capture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace quillo;
using namespace quillo::test;

namespace {

// Adds the screen under test and name-based row helpers to the stock fixture; every helper
// dereferences the screen, so open() must run first.
class InventoryScreenTest : public StockScreenFixture {
protected:
    // Stays null until open() creates the screen and hands it to the fixture's root.
    InventoryScreen* screen = nullptr;

    void open() {
        screen = new InventoryScreen(services());
        showRoot(screen);
        // Waiting for the list to leave Loading matters: reading rows earlier would see an empty
        // model and make row lookups fail.
        pumpUntil(
            [&] { return screen->viewModel()->rows()->state() != KeyedListModel::State::Loading; });
        settle();
    }
    QAbstractItemModel* rows() { return screen->list()->model(); }
    // Scans rows in order and returns the first exact match of the display text. On a miss it
    // returns -1, which gives an invalid index whose data reads as an empty string or zero, not a
    // crash.
    int rowOfName(const QString& name) {
        for (int r = 0; r < rows()->rowCount(); ++r)
            if (rows()->index(r, 0).data().toString() == name) return r;
        return -1;
    }
    QString stockShown(const QString& name) {
        return rows()->index(rowOfName(name), 0).data(StockTrailingRole).toString();
    }
    Tone toneOf(const QString& name) {
        // The tone travels through the model as an int and is cast back to compare against Tone
        // values.
        return Tone(rows()->index(rowOfName(name), 0).data(StockTrailingToneRole).toInt());
    }
    // Opens the row through the screen, then polls until a ProductInventoryScreen exists and its
    // movement list has finished loading.
    ProductInventoryScreen* openProduct(const QString& name) {
        screen->openRow(rowOfName(name));
        ProductInventoryScreen* page = nullptr;
        pumpUntil([&] {
            page = window().findChild<ProductInventoryScreen*>();
            return page && page->movementState()->showing() != ListStateView::Showing::Loading;
        });
        settle();
        return page;
    }
};

TEST_F(InventoryScreenTest, EmptyStoreSaysSo) {
    open();
    EXPECT_EQ(screen->state()->showing(), ListStateView::Showing::Empty);
    EXPECT_TRUE(control<QLabel>(screen, "listStateEmptyIcon")->isVisible());
    EXPECT_EQ(labelText(screen, "listStateText"), "No products in inventory.");
    EXPECT_FALSE(screenshot("inventory_screen", "empty").isEmpty());
}

TEST_F(InventoryScreenTest, LowStockIsRedByTheReorderLevel) {
    struct Case {
        const char* name;
        qint64 stock;
        qint64 reorderLevel;
        bool red;
    };
    // A row turns red when stock is at or below a positive reorder level. For example, level 3 at
    // stock 3 is red because 3 <= 3, and level 3 at 4 is not. A level of 0 turns the check off, so
    // even -2 stays uncoloured.
    const Case cases[] = {
        {"Level 0 at 0", 0, 0, false},  {"Level 0 at -2", -2, 0, false},
        {"Level 3 at 3", 3, 3, true},   {"Level 3 at 0", 0, 3, true},
        {"Level 3 at -1", -1, 3, true}, {"Level 3 at 4", 4, 3, false},
    };
    int n = 0;
    for (const Case& c : cases)
        addProduct(QStringLiteral("p%1").arg(n++), c.name, c.stock, c.reorderLevel,
                   QStringLiteral("Dairy"));
    // An inactive product with plenty of stock must be left out, which keeps the row count at
    // exactly the six cases.
    addProduct("inactive", "Retired Line", 5, 0, std::nullopt, 100, false);
    open();
    EXPECT_EQ(rows()->rowCount(), 6) << "inactive products are not listed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailing figure is the raw count, so negative stock shows as, say, "-2".
        EXPECT_EQ(stockShown(c.name), QString::number(c.stock));
        EXPECT_EQ(toneOf(c.name) == Tone::critical, c.red);
        EXPECT_EQ(rows()->index(rowOfName(c.name), 0).data(StockLowRole).toBool(), c.red)
            << "a low figure carries its badge";
    }
    EXPECT_EQ(rows()->index(rowOfName("Level 3 at 4"), 0).data(StockCategoryRole).toString(),
              "Dairy");
    EXPECT_EQ(rows()->index(rowOfName("Level 3 at 4"), 0).data(StockReorderRole).toString(), "3");
    // The subtitle joins category and reorder level with a middle dot; the static call below shows
    // a missing category falling back to "Uncategorised".
    EXPECT_EQ(rows()->index(rowOfName("Level 3 at 4"), 0).data(StockSubtitleRole).toString(),
              "Dairy · Reorder at 3");
    EXPECT_EQ(InventoryScreenViewModel::subtitle({.name = "x", .reorderLevel = 5}),
              "Uncategorised · Reorder at 5");
    EXPECT_FALSE(screenshot("inventory_screen", "low_stock").isEmpty());
    // The same data is captured again at a smaller window size to show how the layout copes.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("inventory_screen", "low_stock_small").isEmpty());
}

TEST_F(InventoryScreenTest, EnterOpensTheCurrentProduct) {
    addProduct("rice", "Rice 5kg", 10, 2, QStringLiteral("Grains"));
    addProduct("salt", "Salt", 2);
    open();
    // The current index, not a click, decides which row Return opens.
    screen->list()->setFocus();
    screen->list()->setCurrentIndex(rows()->index(rowOfName("Salt"), 0));
    QTest::keyClick(screen->list(), Qt::Key_Return);
    ProductInventoryScreen* page = nullptr;
    pumpUntil([&] { return (page = window().findChild<ProductInventoryScreen*>()) != nullptr; });
    EXPECT_EQ(page->title(), "Salt");
}

TEST(StockAdjustmentInput, ReadsASignedNonZeroChangeAndAReason) {
    struct Case {
        const char* change;
        const char* reason;
        std::optional<qint64> delta;
    };
    // Zero in any sign, text, empty input and decimals give no command, while surrounding spaces
    // around a whole number are accepted. A reason made only of blanks also rejects an otherwise
    // valid change.
    const Case cases[] = {
        {"0", "Recount", std::nullopt},
        {"+0", "Recount", std::nullopt},
        {"-0", "Recount", std::nullopt},
        {"abc", "Recount", std::nullopt},
        {"", "Recount", std::nullopt},
        {"1.5", "Recount", std::nullopt},
        {"+5", "Recount", 5},
        {"-3", "Recount", -3},
        {" 7 ", "Recount", 7},
        {"+5", "   ", std::nullopt},
        {"+5", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const auto command = readStockAdjustment("p", c.change, c.reason);
        ASSERT_EQ(command.has_value(), c.delta.has_value());
        if (command) {
            EXPECT_EQ(*command, (StockAdjustmentCommand{"p", *c.delta, c.reason}));
        }
    }
    // The parser keeps the reason exactly as typed, padding included.
    EXPECT_EQ(readStockAdjustment("p", "2", "  Found in back  ")->reason, "  Found in back  ");
}

TEST_F(InventoryScreenTest, AdjustmentTopsTheHistoryAndUpdatesTheList) {
    addProduct("rice", "Rice 5kg", 10, 2, QStringLiteral("Grains"));
    addMovement("sale-1", "rice", "OUT", -2, "SALE");
    addBatch("gone", "rice", 40, 0, 100, std::nullopt, 10);
    // Stock starts at 10, and one sale of -2 makes the list show 8. The batch is set up so the
    // product has only a depleted batch.
    open();
    EXPECT_EQ(stockShown("Rice 5kg"), "8");
    ProductInventoryScreen* page = openProduct("Rice 5kg");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(labelText(page, "stockOnHand"), "8 units");
    EXPECT_EQ(labelText(page, "reorderLevel"), "Reorder at 2");
    EXPECT_FALSE(control<QWidget>(page, "batchCard")->isVisible())
        << "a product with only depleted batches shows no card";
    QAbstractItemModel* history = page->movements()->model();
    // History lists the newest movement first.
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(history->index(0, 0).data().toString(), "OUT: -2");
    EXPECT_EQ(history->index(0, 0).data(StockSubtitleRole).toString(), "SALE");
    EXPECT_EQ(history->index(1, 0).data().toString(), "IN: +10");

    ASSERT_TRUE(click(page, "adjustStock"));
    QWidget* dialog = waitForDialog("adjustmentDialog");
    // +0 parses to no command, so saving must leave the dialog open with its fields intact.
    ASSERT_TRUE(typeInto(dialog, "adjustChange", "+0"));
    ASSERT_TRUE(typeInto(dialog, "adjustReason", "  Found in back  "));
    ASSERT_TRUE(click(dialog, "adjustSave"));
    settle();
    EXPECT_NE(this->dialog(), nullptr) << "a change of +0 keeps the dialog open";
    // Only the change is retyped; the padded reason from before is still in its field.
    ASSERT_TRUE(typeInto(dialog, "adjustChange", "+5"));
    ASSERT_TRUE(click(dialog, "adjustSave"));
    pumpUntil([&] { return history->rowCount() == 3; });
    EXPECT_EQ(history->index(0, 0).data().toString(), "ADJUSTMENT: +5");
    // The history subtitle shows the reason without the padding the parser kept.
    EXPECT_EQ(history->index(0, 0).data(StockSubtitleRole).toString(), "Found in back");
    // The fixture's clock fixes the timestamp, rendered in local time with milliseconds that are
    // always ".000" here.
    EXPECT_EQ(history->index(0, 0).data(StockTrailingRole).toString(),
              clock->now().toLocalTime().toString("yyyy-MM-dd HH:mm:ss") + ".000");
    EXPECT_EQ(StockIcon(history->index(0, 0).data(StockIconRole).toInt()), StockIcon::added);
    EXPECT_EQ(StockIcon(history->index(1, 0).data(StockIconRole).toInt()), StockIcon::removed);
    // 8 on hand plus the +5 adjustment gives 13, above the reorder level of 2, so the low badge is
    // hidden.
    EXPECT_EQ(stockOf("rice"), 13);
    EXPECT_EQ(labelText(page, "stockOnHand"), "13 units") << "the figure follows the history";
    EXPECT_FALSE(control<QWidget>(page, "lowStockBadge")->isVisible());
    EXPECT_FALSE(screenshot("product_inventory_screen", "history").isEmpty());
    // A rule between rows, none under the last: the card's own edge closes the list.
    const QImage rows = page->movements()->viewport()->grab().toImage();
    const QRect first = page->movements()->visualRect(history->index(0, 0));
    const QRect last = page->movements()->visualRect(history->index(history->rowCount() - 1, 0));
    EXPECT_NE(rows.pixelColor(first.center().x(), first.bottom()), AppTheme::lightTheme().surface);
    EXPECT_EQ(rows.pixelColor(last.center().x(), last.bottom()), AppTheme::lightTheme().surface);

    // Going back must refresh the list row, which is polled because the reload is asynchronous.
    navigator().back();
    pumpUntil([&] { return stockShown("Rice 5kg") == "13"; });
    EXPECT_EQ(stockShown("Rice 5kg"), "13");
}

TEST_F(InventoryScreenTest, BelowZeroRefusalShowsInTheBar) {
    addProduct("salt", "Salt", 2);
    open();
    ProductInventoryScreen* page = openProduct("Salt");
    ASSERT_TRUE(click(page, "adjustStock"));
    QWidget* dialog = waitForDialog("adjustmentDialog");
    ASSERT_TRUE(typeInto(dialog, "adjustChange", "-3"));
    ASSERT_TRUE(typeInto(dialog, "adjustReason", "Broken"));
    EXPECT_FALSE(screenshot("product_inventory_screen", "adjust_dialog").isEmpty());
    // The capture starts before the save so it records the refused attempt.
    LogCapture log;
    ASSERT_TRUE(click(dialog, "adjustSave"));
    // Staff read the refusal; its kind goes to the log.
    waitForMessage("Adjustment would reduce stock below zero.");
    // Staff see the bare message, while the log line adds the error kind as a prefix.
    EXPECT_TRUE(log.holds("Bad state: Adjustment would reduce stock below zero."))
        << log.lines().join('\n').toStdString();
    // A refused adjustment leaves stored stock at 2.
    EXPECT_EQ(stockOf("salt"), 2);
    EXPECT_FALSE(screenshot("product_inventory_screen", "refused").isEmpty());
}

TEST_F(InventoryScreenTest, BatchCardListsBatchesWithUnitsLeft) {
    // Stock 30 against a reorder level of 40 makes the product low.
    addProduct("milk", "Milk 1L", 30, 40);
    addBatch("lot-a", "milk", 0, 4);
    addBatch("lot-b", "milk", 12, 6);
    addBatch("lot-c", "milk", 200, 20);
    // This batch has no units left, so the card counts only the other three.
    addBatch("lot-d", "milk", 5, 0, 100, std::nullopt, 3);
    open();
    ProductInventoryScreen* page = openProduct("Milk 1L");
    pumpUntil([&] { return control<QWidget>(page, "batchCard")->isVisible(); });
    EXPECT_EQ(labelText(page, "batchCount"), "3 batch(es)");
    EXPECT_EQ(labelText(page, "stockOnHand"), "30 units");
    EXPECT_TRUE(control<QWidget>(page, "lowStockBadge")->isVisible()) << "30 is under 40";
    // The kit's one "Low stock" badge, in its one tone.
    EXPECT_EQ(labelText(page, "lowStockBadge"), status_badge::lowStockText());
    EXPECT_EQ(control<QWidget>(page, "lowStockBadge")->property("badge").toString(),
              QLatin1String(toneKey(status_badge::kLowStockTone)));
    struct Line {
        const char* batch;
        const char* expiry;
        QColor colour;
    };
    const AppTheme& theme = AppTheme::lightTheme();
    // Batch names show upper-cased. Expiry 0 days reads as expired, 12 days takes the
    // expiring-soon ink, and 200 days uses plain secondary text.
    const Line lines[] = {
        {"LOT-A", "Expired 0d ago", theme.textInk(Tone::expired)},
        {"LOT-B", "Expires in 12 days", theme.textInk(Tone::expiringSoon)},
        {"LOT-C", "Expires in 200 days", theme.secondaryText},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.batch);
        const QString name = QString::fromLatin1(line.batch);
        EXPECT_EQ(labelText(page, "batchExpiry_" + name), line.expiry);
        EXPECT_EQ(
            control<QLabel>(page, "batchExpiry_" + name)->palette().color(QPalette::WindowText),
            line.colour);
        EXPECT_EQ(control<QLabel>(page, "batchTag_" + name)->property("role").toString(), "tag");
    }
    EXPECT_FALSE(screenshot("product_inventory_screen", "batches").isEmpty());
}

TEST_F(InventoryScreenTest, TheBatchCardScrollsAwayWithALongHistory) {
    addProduct("milk", "Milk 1L", 30);
    // Six batches and twenty sales make the page taller than the window.
    for (int i = 0; i < 6; ++i) addBatch(QStringLiteral("lot-%1").arg(i), "milk", 10 + i * 40, 5);
    for (int i = 0; i < 20; ++i)
        addMovement(QStringLiteral("sale-%1").arg(i), "milk", "OUT", -1, "SALE");
    open();
    ProductInventoryScreen* page = openProduct("Milk 1L");
    pumpUntil([&] { return control<QWidget>(page, "batchCard")->isVisible(); });
    settle();
    auto* scroll = control<QScrollArea>(page, "productInventoryScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(control<QWidget>(page, "batchCard")));
    EXPECT_TRUE(scroll->widget()->isAncestorOf(page->movements()));
    // A maximum of 0 means the list is sized to all its rows, so only the outer scroll area
    // scrolls.
    EXPECT_EQ(page->movements()->verticalScrollBar()->maximum(), 0)
        << "the history shows every row; the page scrolls, not the list";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // Each of the 20 sales removes one unit from 30, leaving 10.
    EXPECT_EQ(labelText(page, "stockOnHand"), "10 units");

    // "Adjust stock" floats over the page's lower right corner, wherever the page is scrolled.
    auto* adjust = control<QPushButton>(page, "adjustStock");
    EXPECT_TRUE(adjust->property("fab").toBool());
    // Parenting the button to the page rather than the scrolled content keeps it fixed while the
    // content moves.
    EXPECT_EQ(adjust->parentWidget(), page);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(adjust->isVisible());
    // QRect bottom() and right() are the last pixel inside the rectangle, so subtracting 1 on top
    // of 24 leaves exactly 24 pixels of margin to the page edge.
    EXPECT_EQ(adjust->geometry().bottom(), page->height() - 24 - 1);
    EXPECT_EQ(adjust->geometry().right(), page->width() - 24 - 1);
    EXPECT_FALSE(screenshot("product_inventory_screen", "long_history_end").isEmpty());
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("product_inventory_screen", "long_history_small").isEmpty());
}

}  // namespace
