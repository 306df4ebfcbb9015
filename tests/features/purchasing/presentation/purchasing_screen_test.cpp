/*
 * Drives the whole purchasing screen through its widgets, found by object name, over real
 * purchasing and product repositories on a test store. One test walks the path in order: the empty
 * orders tab, the warning when no supplier exists, and adding a supplier through its dialog. It
 * continues with the warning when no product exists, building and placing an order in the
 * new-order dialog, and receiving it from the order row. Each step depends on the data left by the
 * step before. Screenshots are taken at the main states, and messages are dismissed through the
 * shared messenger between steps.
 */
#include "features/purchasing/presentation/purchasing_screen.h"

#include "core/database/stock_queries.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_button.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "features/purchasing/presentation/order_delegate.h"
#include "support/list_states.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QTabWidget>

using namespace quillo;
using namespace quillo::test;

namespace {

// Fixed time for the fake clock that both repositories share.
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

class PurchasingScreenTest : public ScreenFixture {
protected:
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNow);
    // Each repository gets its own id sequence.
    PurchasingRepository purchasing{store.db(), std::make_unique<SequenceIdGenerator>(), clock};
    ProductRepository products{store.db(), std::make_unique<SequenceIdGenerator>(), clock};
    // Set in SetUp, so every test starts with the screen already shown.
    PurchasingScreen* screen = nullptr;

    void SetUp() override {
        screen = new PurchasingScreen({purchasing, products});
        showRoot(screen);
    }

    // The purchase-order list, looked up by object name each time it is needed.
    QListView* orders() { return control<QListView>(screen, QStringLiteral("purchaseOrderList")); }
    // Waits until the list shows that many rows, then settles before the caller checks the list or
    // takes a screenshot.
    void waitForRows(QListView* list, int rows) {
        waitForShownRows(list, rows);
        settle();
    }
};

}  // namespace

TEST_F(PurchasingScreenTest, SuppliersOrdersAndGoodsReceivedThroughTheScreen) {
    auto* tabs = control<QTabWidget>(screen, QStringLiteral("purchasingTabs"));
    // Two tabs with orders first; the walk below switches between them by index.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Purchase Orders");
    EXPECT_EQ(tabs->tabText(1), "Suppliers Directory");
    waitForRows(orders(), 0);
    EXPECT_FALSE(screenshot("purchasing_screen", "orders_empty").isEmpty());

    // No supplier yet: only the amber message.
    ASSERT_TRUE(click(screen, QStringLiteral("newPurchaseOrder")));
    waitForMessage(
        QStringLiteral("Please add at least one supplier before creating a purchase order."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Warning);
    EXPECT_EQ(dialog(), nullptr);

    // A supplier, through its dialog: no company name, no closing.
    tabs->setCurrentIndex(1);
    messenger().hideCurrent();
    waitForRows(control<QListView>(screen, QStringLiteral("supplierList")), 0);
    // The order button belongs to the orders tab and is hidden here.
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("newPurchaseOrder"))->isVisible());
    EXPECT_FALSE(screenshot("purchasing_screen", "suppliers_empty").isEmpty());
    ASSERT_TRUE(click(screen, QStringLiteral("addSupplier")));
    waitForDialog();
    // Saving with an empty name is refused, so the dialog stays open.
    ASSERT_TRUE(click(dialog(), QStringLiteral("supplierSave")));
    EXPECT_NE(dialog(), nullptr);
    typeInto(dialog(), QStringLiteral("supplierName"), QStringLiteral("Apex Wholesale"));
    typeInto(dialog(), QStringLiteral("supplierContact"), QStringLiteral("Ada Obi"));
    typeInto(dialog(), QStringLiteral("supplierPhone"), QStringLiteral("0803 555 0101"));
    typeInto(dialog(), QStringLiteral("supplierAddress"), QStringLiteral("12 Marina Road, Lagos"));
    EXPECT_FALSE(screenshot("purchasing_screen", "add_supplier_dialog").isEmpty());
    ASSERT_TRUE(click(dialog(), QStringLiteral("supplierSave")));
    waitForMessage(QStringLiteral("Supplier created successfully."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    // The new supplier shows in the list once the success message is up.
    waitForRows(control<QListView>(screen, QStringLiteral("supplierList")), 1);
    messenger().hideCurrent();
    EXPECT_FALSE(screenshot("purchasing_screen", "suppliers").isEmpty());

    // A supplier but no product: only the other amber message.
    tabs->setCurrentIndex(0);
    // A supplier exists now, so the check falls to products, of which there are still none.
    ASSERT_TRUE(click(screen, QStringLiteral("newPurchaseOrder")));
    waitForMessage(QStringLiteral("No products in catalogue to order."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Warning);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(screenshot("purchasing_screen", "orders_no_products").isEmpty());
    messenger().hideCurrent();

    // Products for the order.
    store.sync([](Conn& c) {
        insertProduct(c, {.id = "rice", .name = "Rice 5kg", .categoryName = std::nullopt});
        insertProduct(c, {.id = "salt", .name = "Salt 500g", .categoryName = std::nullopt});
        ProductsCompanion cost;
        cost.costPriceKobo = 150'000;
        c.updateById(cost, QStringLiteral("rice"));
    });
    ASSERT_TRUE(click(screen, QStringLiteral("newPurchaseOrder")));
    waitForDialog();
    // Defaults for the first product, rice: quantity 10 and its cost in whole naira; nothing can
    // be placed until a line exists.
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("orderQuantity"))->text(), "10");
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("orderUnitCost"))->text(), "1500");
    EXPECT_FALSE(control<QWidget>(dialog(), QStringLiteral("orderPlace"))->isEnabled());
    EXPECT_TRUE(control<QLabel>(dialog(), QStringLiteral("orderLinesEmpty"))->isVisible());
    EXPECT_FALSE(screenshot("purchasing_screen", "new_order_dialog_empty").isEmpty());
    // The first line is 3 units at 1500; adding resets the quantity to 10, so the second add takes
    // 10 units.
    typeInto(dialog(), QStringLiteral("orderQuantity"), QStringLiteral("3"));
    ASSERT_TRUE(click(dialog(), QStringLiteral("orderAddLine")));
    settle();
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("orderQuantity"))->text(), "10");
    ASSERT_TRUE(click(dialog(), QStringLiteral("orderAddLine")));
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("orderCount"))->text(), "2 items ordered");
    // 13 units at 1500 naira: 3 × 1500 + 10 × 1500 = 19,500.
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("orderTotal"))->text(), "Total: ₦19,500.00");
    EXPECT_FALSE(screenshot("purchasing_screen", "new_order_dialog").isEmpty());
    // The red bin takes its line away; the line comes back through the add button.
    ASSERT_TRUE(click(dialog(), QStringLiteral("orderRemoveLine1")));
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("orderCount"))->text(), "1 items ordered");
    ASSERT_TRUE(click(dialog(), QStringLiteral("orderAddLine")));
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("orderTotal"))->text(), "Total: ₦19,500.00");
    ASSERT_TRUE(click(dialog(), QStringLiteral("orderPlace")));
    waitForMessage(QStringLiteral("Purchase Order placed successfully."));
    waitForRows(orders(), 1);
    messenger().hideCurrent();
    EXPECT_FALSE(screenshot("purchasing_screen", "orders").isEmpty());

    // Receive (GRN) is reached from the list by Tab, named for screen readers, where the row
    // draws it.
    const QRect row = orders()->visualRect(orders()->model()->index(0, 0));
    orders()->setFocus();
    QTest::keyClick(orders(), Qt::Key_Tab);
    auto* receiveRow = control<RowButton>(screen, QStringLiteral("orderReceiveRow"));
    EXPECT_EQ(QApplication::focusWidget(), receiveRow);
    EXPECT_EQ(receiveRow->accessibleName(), "Receive (GRN)");
    // The description is the row's display text up to its first comma.
    EXPECT_EQ(receiveRow->accessibleDescription(),
              orders()->model()->index(0, 0).data().toString().section(u',', 0, 0));
    // The focusable button sits exactly over the spot the delegate paints.
    EXPECT_EQ(receiveRow->geometry(), OrderDelegate::receiveButton(row));
    // Pressed where the row draws its button.
    QTest::mouseClick(orders()->viewport(), Qt::LeftButton, {},
                      OrderDelegate::receiveButton(row).center());
    waitForDialog();
    // Updating costs is ticked by default, and the test unticks it before confirming.
    EXPECT_TRUE(control<QCheckBox>(dialog(), QStringLiteral("receiveUpdateCosts"))->isChecked());
    EXPECT_FALSE(screenshot("purchasing_screen", "receive_dialog").isEmpty());
    control<QCheckBox>(dialog(), QStringLiteral("receiveUpdateCosts"))->setChecked(false);
    ASSERT_TRUE(click(dialog(), QStringLiteral("receiveConfirm")));
    const PurchaseOrder order =
        store.sync([](Conn& c) { return PurchasingRepository::purchaseOrders(c); }).at(0);
    waitForMessage("Order " + order.orderNumber + " received! Stock on hand updated.");
    // The two lines' 3 and 10 units give 13 on hand.
    EXPECT_EQ(store.sync([](Conn& c) { return StockQueries::stockOnHand(c, "rice"); }), 13);
    // The product's cost is still 150,000 kobo after receiving with the box unticked.
    EXPECT_EQ(store.sync([](Conn& c) { return c.getById<Product>("rice").costPriceKobo; }),
              150'000);
    // The live list shows the order received.
    pumpUntil([&] {
        return orders()->model()->index(0, 0).data().toString().contains(
            QStringLiteral("RECEIVED"));
    });
    settle();
    messenger().hideCurrent();
    EXPECT_FALSE(screenshot("purchasing_screen", "orders_received").isEmpty());
    // Same state at a smaller window size for a second screenshot.
    resizeWindow(1024, 600);
    EXPECT_FALSE(screenshot("purchasing_screen", "orders_received_small").isEmpty());
    // Checked at the end, after every write the screen made.
    expectNoDanglingReferences(store.db());
}
