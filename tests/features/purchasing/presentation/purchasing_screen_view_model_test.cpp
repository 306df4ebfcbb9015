/*
 * Tests PurchasingScreenViewModel and NewPurchaseOrderViewModel without widgets, over real
 * purchasing and product repositories on a test store. The fixture connects to the screen model's
 * notify signal and keeps every text and tone in order, so each test can compare the full list of
 * messages it caused. New orders are built by asking the screen model to prepare choices, handing
 * them to a NewPurchaseOrderViewModel, adding lines, and passing placed() back to placeOrder.
 * Receipts go through prepareReceipt and receive. Static text helpers are checked against stored
 * orders and suppliers.
 */
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

#include "core/database/stock_queries.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/catalog_test_support.h"
#include "features/purchasing/application/purchasing_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QDateTime kOrdered(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
// A later delivery time; the clock is moved here before receiving, so the order and received dates
// differ.
const QDateTime kDelivered(QDate(2026, 3, 4), QTime(11, 30), Qt::UTC);

// One notify emission: its text and its tone.
struct Notice {
    QString text;
    MessageKind tone;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// Found by googletest through argument lookup, so a failed comparison of notices prints readable
// text; any tone other than Warning prints as success.
void PrintTo(const Notice& notice, std::ostream* os) {
    *os << notice.text.toStdString()
        << (notice.tone == MessageKind::Warning ? " (warning)" : " (success)");
}

// Catalogue entry with only id, name and cost set, for order view models built without the store.
CatalogProduct entry(const QString& id, const QString& name, qint64 costKobo) {
    CatalogProduct product;
    product.id = id;
    product.name = name;
    product.costPriceKobo = costKobo;
    return product;
}

SupplierForm form(const QString& name, const QString& contact = {}, const QString& phone = {}) {
    SupplierForm typed;
    typed.name = name;
    typed.contactPerson = contact;
    typed.phone = phone;
    return typed;
}

// Access guard that always refuses; co_return makes it a coroutine, so the error reaches whoever
// awaits it.
QCoro::Task<> refuse() {
    throw StateError(QStringLiteral("Access denied: Purchasing & suppliers."));
    co_return;
}

class PurchasingScreenViewModelTest : public ::testing::Test {
protected:
    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kOrdered);
    PurchasingRepository purchasing{store.db(), std::make_unique<SequenceIdGenerator>(), clock};
    ProductRepository products{store.db(), std::make_unique<SequenceIdGenerator>(), clock};
    // Declared after both repositories, which it takes, because members are built in declaration
    // order.
    PurchasingScreenViewModel model{{purchasing, products}};
    std::vector<Notice> notices;

    void SetUp() override {
        // Connected in SetUp before any test step, so no notification is missed.
        QObject::connect(&model, &PurchasingScreenViewModel::notify,
                         [this](const QString& text, MessageKind tone) {
                             notices.push_back({text, tone});
                         });
    }

    // Inserts the product, then sets its cost with a separate update.
    void seedProduct(const QString& id, const QString& name, qint64 costKobo) {
        store.sync([=](Conn& c) {
            insertProduct(c, {.id = id, .name = name, .categoryName = std::nullopt});
            ProductsCompanion cost;
            cost.costPriceKobo = costKobo;
            c.updateById(cost, id);
        });
    }
    void seedSupplier(const QString& name) {
        // Only the name is given; every field after it is left empty.
        await(purchasing.createSupplier(name, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt));
    }
    NewPurchaseOrderChoices choices() {
        auto prepared = await(model.prepareNewOrder());
        // prepareNewOrder gives nothing when it refuses; throwing makes such a test fail at once
        // instead of reading an empty value.
        if (!prepared) throw std::runtime_error("no new order could be prepared");
        return *prepared;
    }
    qint64 stockOf(const QString& id) {
        return store.sync([id](Conn& c) { return StockQueries::stockOnHand(c, id); });
    }
};

}  // namespace

TEST_F(PurchasingScreenViewModelTest, NewOrderNeedsASupplierThenAProduct) {
    seedProduct("rice", "Rice 5kg", 150'000);
    // A product exists but no supplier, and the supplier check comes first.
    EXPECT_EQ(await(model.prepareNewOrder()), std::nullopt);
    EXPECT_EQ(
        notices,
        (std::vector<Notice>{{"Please add at least one supplier before creating a purchase order.",
                              MessageKind::Warning}}));

    // Inactive products are not in the catalogue.
    store.sync([](Conn& c) {
        ProductsCompanion off;
        off.isActive = false;
        c.updateById(off, QStringLiteral("rice"));
    });
    seedSupplier("Dangote Foods");
    notices.clear();
    EXPECT_EQ(await(model.prepareNewOrder()), std::nullopt);
    EXPECT_EQ(notices,
              (std::vector<Notice>{{"No products in catalogue to order.", MessageKind::Warning}}));
}

TEST_F(PurchasingScreenViewModelTest, NewOrderStartsWithTheFirstSupplierAndProduct) {
    seedSupplier("Zenith Supplies");
    seedSupplier("Apex Wholesale");
    seedProduct("soap", "soap bar", 25'050);
    seedProduct("rice", "Rice 5kg", 150'000);
    // choices() prepares the order twice, once per argument, and both calls see the same store.
    NewPurchaseOrderViewModel order(choices().suppliers, choices().products);

    // Suppliers come sorted by name, not in the order they were added; the same holds for "Rice
    // 5kg" before "soap bar".
    EXPECT_EQ(order.suppliers().at(0).name, "Apex Wholesale");
    EXPECT_EQ(order.products().at(0).name, "Rice 5kg");
    EXPECT_EQ(order.supplierIndex(), 0);
    EXPECT_EQ(order.productIndex(), 0);
    // Quantity starts at 10.
    EXPECT_EQ(order.quantityText(), "10");
    EXPECT_EQ(order.unitCostText(), "1500");  // whole naira, no decimals
    EXPECT_TRUE(order.lines().empty());
    EXPECT_FALSE(order.canPlace());
    EXPECT_EQ(order.countText(), "0 items ordered");

    order.selectProduct(1);
    EXPECT_EQ(order.unitCostText(), "251");  // 250.50 naira, halves up
    // Selecting a product changes the cost text without raising any notice.
    EXPECT_TRUE(notices.empty());
}

TEST_F(PurchasingScreenViewModelTest, WholeNairaRoundsHalvesUp) {
    // Halves round toward the larger number: -150 kobo is -1.50 naira and gives -1, while -151
    // gives -2 and 25,049 gives 250.
    const std::pair<qint64, QString> cases[] = {{150'000, "1500"}, {25'049, "250"}, {25'050, "251"},
                                                {0, "0"},          {-150, "-1"},    {-151, "-2"}};
    for (const auto& [kobo, text] : cases)
        EXPECT_EQ(NewPurchaseOrderViewModel::wholeNairaText(kobo), text) << kobo;
}

TEST_F(PurchasingScreenViewModelTest, AddTakesOnlyAPositiveQuantityAndCost) {
    // Built from plain values, with one supplier and one product at 100 kobo, so no store is
    // involved.
    NewPurchaseOrderViewModel order({Supplier{.id = "s", .name = "Apex"}},
                                    {entry("rice", "Rice", 100)});
    // Each pair is refused: the quantity is not a whole positive number, or the cost is zero,
    // negative or not a number.
    const std::pair<QString, QString> refused[] = {
        {"abc", "5"}, {"0", "5"}, {"-2", "5"}, {"2.5", "5"}, {"3", "0"}, {"3", "-5"}, {"3", "abc"}};
    for (const auto& [quantity, cost] : refused) {
        order.setQuantityText(quantity);
        order.setUnitCostText(cost);
        EXPECT_FALSE(order.addLine()) << quantity.toStdString() << " @ " << cost.toStdString();
        EXPECT_TRUE(order.lines().empty());
        EXPECT_EQ(order.quantityText(), quantity);  // nothing is reset either
    }

    // Surrounding spaces are trimmed, and 0.125 naira is 12.5 kobo, which rounds half up to 13.
    order.setQuantityText(" 4 ");
    order.setUnitCostText("0.125");
    ASSERT_TRUE(order.addLine());
    ASSERT_EQ(order.lines().size(), 1u);
    EXPECT_EQ(order.lines()[0], (PurchaseOrderLineDraft{"rice", "Rice", 4, 13}));
    // A successful add resets the quantity to 10 but leaves the cost text.
    EXPECT_EQ(order.quantityText(), "10");
    EXPECT_EQ(order.unitCostText(), "0.125");  // the cost keeps its text

    // A thousands separator is accepted: 1,500.5 naira is 150,050 kobo.
    order.setUnitCostText("1,500.5");
    ASSERT_TRUE(order.addLine());
    EXPECT_EQ(order.lines()[1].unitCostKobo, 150'050);
}

TEST_F(PurchasingScreenViewModelTest, TheSameProductTwiceMakesTwoLines) {
    NewPurchaseOrderViewModel order({Supplier{.id = "s", .name = "Apex"}},
                                    {entry("rice", "Rice", 150'000)});
    order.setQuantityText("3");
    ASSERT_TRUE(order.addLine());
    order.setQuantityText("7");
    ASSERT_TRUE(order.addLine());
    EXPECT_EQ(order.countText(), "2 items ordered");
    // At 1500 naira each, 3 + 7 = 10 units give 15,000.
    EXPECT_EQ(order.totalText(), "Total: ₦15,000.00");
    EXPECT_EQ(NewPurchaseOrderViewModel::lineDetail(order.lines()[1]), "7 units @ ₦1,500.00");
    EXPECT_TRUE(order.canPlace());

    // Lines are removed by index; the 3-unit line goes first, which leaves the 7.
    order.removeLine(0);
    EXPECT_EQ(order.countText(), "1 items ordered");
    EXPECT_EQ(order.lines()[0].quantity, 7);
    order.removeLine(0);
    // With no lines left, the order can no longer be placed.
    EXPECT_FALSE(order.canPlace());
}

TEST_F(PurchasingScreenViewModelTest, PlacingThenReceivingBooksStockAndShowsTheDate) {
    seedSupplier("Apex Wholesale");
    seedProduct("rice", "Rice 5kg", 150'000);
    seedProduct("salt", "Salt", 20'000);
    NewPurchaseOrderViewModel draft(choices().suppliers, choices().products);
    draft.setQuantityText("3");
    // Rice is ordered at 1600 naira, above its stored cost of 1500.
    draft.setUnitCostText("1600");
    draft.addLine();
    // Salt's line takes quantity 2 in place of the reset 10.
    draft.selectProduct(1);
    draft.setQuantityText("2");
    draft.addLine();
    // placed() hands the supplier and lines to the screen model, which writes the order.
    await(model.placeOrder(draft.placed()));

    const std::vector<PurchaseOrder> orders =
        store.sync([](Conn& c) { return PurchasingRepository::purchaseOrders(c); });
    ASSERT_EQ(orders.size(), 1u);
    const PurchaseOrder placed = orders[0];
    EXPECT_FALSE(PurchasingScreenViewModel::isReceived(placed));
    EXPECT_EQ(PurchasingScreenViewModel::orderDetail(placed),
              "Supplier: Apex Wholesale • Ordered on " +
                  kOrdered.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(PurchasingScreenViewModel::receivedText(placed), "");

    const std::optional<GoodsReceivedNote> note = await(model.prepareReceipt(placed));
    ASSERT_TRUE(note);
    ASSERT_EQ(note->lines.size(), 2u);
    EXPECT_EQ(PurchasingScreenViewModel::receiptTitle(placed),
              "Receive Goods (GRN): " + placed.orderNumber);
    EXPECT_EQ(PurchasingScreenViewModel::receiptText(placed),
              "Receiving items from Apex Wholesale. This will automatically increment stock in "
              "your inventory.");
    EXPECT_EQ(PurchasingScreenViewModel::receiptQuantity(note->lines[0]), "+3 units");

    // Receiving at a later time; receivedText shows this date, not the order date.
    clock->set(kDelivered);
    // Receiving adds the ordered quantities to stock, 3 rice and 2 salt; the rice line was placed
    // at 160,000 kobo, yet the product keeps 150,000.
    await(model.receive(placed, false));
    EXPECT_EQ(stockOf("rice"), 3);
    EXPECT_EQ(stockOf("salt"), 2);
    EXPECT_EQ(store.sync([](Conn& c) { return c.getById<Product>("rice").costPriceKobo; }),
              150'000);  // the cost box was unticked

    const PurchaseOrder received =
        store.sync([](Conn& c) { return PurchasingRepository::purchaseOrders(c); }).at(0);
    EXPECT_TRUE(PurchasingScreenViewModel::isReceived(received));
    EXPECT_EQ(
        PurchasingScreenViewModel::receivedText(received),
        "Received: " + kDelivered.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(notices, (std::vector<Notice>{
                           {"Purchase Order placed successfully.", MessageKind::Success},
                           {"Order " + placed.orderNumber + " received! Stock on hand updated.",
                            MessageKind::Success}}));

    // Received once only: a second receipt is caught, shows nothing and changes nothing.
    notices.clear();
    await(model.receive(placed, true));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(stockOf("rice"), 3);
    expectNoDanglingReferences(store.db());
}

TEST_F(PurchasingScreenViewModelTest, ARefusedAccessShowsNothingAndWritesNothing) {
    seedSupplier("Apex Wholesale");
    seedProduct("rice", "Rice 5kg", 150'000);
    const QString supplierId = choices().suppliers.at(0).id;
    // Installed after the setup writes, so only the model's own writes below are refused.
    purchasing.accessGuard = [] { return refuse(); };
    // Snapshot of every row, compared after the refused writes to show nothing was written.
    const QStringList before = everyRow(store.db());

    await(model.createSupplier(form("Zenith")));
    // A placed order is a supplier id and its lines, each with product id, name, quantity and unit
    // cost in kobo.
    await(model.placeOrder({supplierId, {{"rice", "Rice 5kg", 1, 100}}}));
    // Refusals raise no notice from the model.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(everyRow(store.db()), before);
}

TEST_F(PurchasingScreenViewModelTest, SupplierTextsAndRows) {
    // A name of only spaces and tabs cannot be saved; one visible character is enough.
    EXPECT_FALSE(PurchasingScreenViewModel::canSaveSupplier(" \t "));
    EXPECT_TRUE(PurchasingScreenViewModel::canSaveSupplier(" a "));

    // Name and phone are stored trimmed, and a contact of one space shows as N/A.
    await(model.createSupplier(form("  zenith  ", " ", "0803 ")));
    EXPECT_EQ(notices,
              (std::vector<Notice>{{"Supplier created successfully.", MessageKind::Success}}));
    const Supplier zenith = await(purchasing.getSuppliers()).at(0);
    EXPECT_EQ(zenith.name, "zenith");
    // The initial is the name's first letter in upper case.
    EXPECT_EQ(PurchasingScreenViewModel::supplierInitial(zenith), "Z");
    EXPECT_EQ(PurchasingScreenViewModel::supplierContact(zenith), "Contact: N/A • Phone: 0803");
    // A supplier with no name gets S.
    EXPECT_EQ(PurchasingScreenViewModel::supplierInitial(Supplier{}), "S");
    expectNoDanglingReferences(store.db());
}
