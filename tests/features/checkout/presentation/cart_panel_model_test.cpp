/*
 * Tests the model behind the checkout's cart panel. It derives the tax text, summary rows and
 * charge button from the session's cart and the store settings, and offers tender chips that
 * change the session's payment. It also parks and resumes carts through the hold-cart repository,
 * and shows a line while a live read of the store has failed. Dialogs go through a fake port that
 * records what it was asked and returns answers the test sets beforehand. The model holds a
 * reference to the session, so each test resets the model before deleting the session.
 */
#include "features/checkout/presentation/cart_panel_model.h"

#include "checkout_session_fixture.h"
#include "core/domain/errors.h"
#include "features/catalog/application/product_repository.h"
#include "features/checkout/application/hold_cart_repository.h"
#include "features/checkout/presentation/cart_panel_ports.h"
#include "features/checkout/presentation/held_orders_view_model.h"

#include <gtest/gtest.h>
#include <QFile>

namespace quillo::test {
namespace {

// The cart panel's dialogs answer with what the test put in them.
class FakeCartPanelPorts final : public CartPanelPorts {
public:
    bool isShown() const override { return shown; }
    void showMessage(const QString& text, MessageKind kind, std::chrono::milliseconds) override {
        messages.push_back(text);
        kinds.push_back(kind);
    }
    QFuture<std::optional<Customer>> pickCustomer(std::optional<Customer> current) override {
        pickedWith.push_back(current);
        // Left unset, the picker answers with no choice, as when it is closed.
        return QtFuture::makeReadyFuture(pickAnswer);
    }
    QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(std::optional<Customer>,
                                                                   qint64 amountDueKobo) override {
        splitTotals.push_back(amountDueKobo);
        // Left unset, the split dialog answers with no lines, as when it is cancelled.
        return QtFuture::makeReadyFuture(splitAnswer);
    }
    QFuture<std::optional<QString>> askHoldLabel(QString defaultLabel) override {
        proposedLabels.push_back(defaultLabel);
        // With no labelAnswer set, the dialog accepts the label the model proposed.
        return QtFuture::makeReadyFuture(labelAnswer ? labelAnswer : std::optional(defaultLabel));
    }
    QFuture<std::optional<HeldOrderWithLines>> pickHeldOrder() override {
        // heldAnswer runs only when the model asks. A resume inside it therefore happens at that
        // moment, after whatever the test has already done to the cart.
        return QtFuture::makeReadyFuture(heldAnswer ? heldAnswer() : std::nullopt);
    }

    bool shown = true;
    QStringList messages;
    std::vector<MessageKind> kinds;
    std::optional<Customer> pickAnswer;
    std::vector<std::optional<Customer>> pickedWith;
    std::optional<std::vector<PaymentLine>> splitAnswer;
    std::vector<qint64> splitTotals;
    std::optional<QString> labelAnswer;
    QStringList proposedLabels;
    std::function<std::optional<HeldOrderWithLines>()> heldAnswer;
};

class CartPanelModelTest : public CheckoutSessionFixture {
protected:
    void SetUp() override {
        // Rice has 2 in stock, which the parking test goes past; oil sells for 250,000 kobo.
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 2);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil 1L"), 250'000, 10);
    }
    // Signs in a staff member with the given role before building the model, so the role decides
    // which tenders are offered.
    CartPanelModel& startModel(const QString& role = QStringLiteral("admin")) {
        startSignedIn(addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), role));
        model = std::make_unique<CartPanelModel>(*session, repositories.holdCarts, panelPorts,
                                                 platform.clock);
        return *model;
    }
    std::vector<HeldOrder> heldNow() {
        return store.sync([](Conn& c) { return c.select<HeldOrder>(); });
    }
    // The model over a session that could not read the table, once the cart says so.
    void startWithTableAside(const QString& table) {
        // The table is set aside before the session starts, so the session's first read of it
        // fails; the wait lasts until the model shows the notice.
        setAside(table);
        startUnsettled();
        model = std::make_unique<CartPanelModel>(*session, repositories.holdCarts, panelPorts,
                                                 platform.clock);
        pumpUntil([&] { return !model->readNotice().isEmpty(); });
    }
    // A tenth off everything, from now on.
    void addTenthOff() {
        const QDateTime now = platform.clock->now();
        store.sync([now](Conn& c) {
            // PERCENTAGE over ALL at 10.0 takes 25,000 off the oil's 250,000.
            c.insert(PromotionsCompanion::insert({.id = QStringLiteral("tenth-off"),
                                                  .name = QStringLiteral("Tenth off"),
                                                  .promoType = QStringLiteral("PERCENTAGE"),
                                                  .targetType = QStringLiteral("ALL"),
                                                  .discountPercent = 10.0,
                                                  .createdAt = now}));
        });
    }
    QStringList tenderLabels() const {
        QStringList labels;
        for (const CartPanelModel::Tender& t : model->tenders()) labels << t.label;
        return labels;
    }

    FakeCartPanelPorts panelPorts;
    std::unique_ptr<CartPanelModel> model;
};

// With both taxes on, both rates go in parentheses; with one on, its rate comes before its name;
// with neither, the exempt text is shown.
TEST(CartPanelRules, TaxModeTextAndRates) {
    struct Case {
        bool vat;
        double vatRate;
        bool salesTax;
        double salesTaxRate;
        const char* expected;
    };
    const Case cases[] = {
        {true, 7.5, true, 8.0, "Prices include VAT (7.5%) & City Levy (8%)"},
        {true, 8.0, false, 5.0, "Price includes 8% VAT"},
        {false, 7.5, true, 2.25, "Price includes 2.25% City Levy"},
        {false, 7.5, false, 5.0, "Tax exempt (no active tax)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CartPanelModel::taxModeText(c.vat, c.vatRate, c.salesTax, c.salesTaxRate,
                                              QStringLiteral("City Levy")),
                  QString::fromUtf8(c.expected));
    // Whole rates drop their decimals, and other rates keep only the digits they need.
    EXPECT_EQ(CartPanelModel::formatRate(8.0), QStringLiteral("8%"));
    EXPECT_EQ(CartPanelModel::formatRate(7.5), QStringLiteral("7.5%"));
    EXPECT_EQ(CartPanelModel::formatRate(0.1 + 0.2), QStringLiteral("0.30000000000000004%"))
        << "the shortest form that reads back as the same number";
}

TEST(CartPanelRules, DiscountLabelNamesALonePromotion) {
    PromotionEvaluation one;
    one.applied = {AppliedPromotion{QStringLiteral("Buy 2 Rice, save 10%")}};
    // A single applied promotion is shown by its name, while two or more share one generic label.
    EXPECT_EQ(CartPanelModel::discountLabel(one), QStringLiteral("Buy 2 Rice, save 10%"));
    PromotionEvaluation two = one;
    two.applied.push_back(AppliedPromotion{QStringLiteral("Gold tier")});
    EXPECT_EQ(CartPanelModel::discountLabel(two), QStringLiteral("Promo / Tier Savings"));
}

TEST(CartPanelRules, DefaultHoldLabelLeavesOutTheHourAndLeadingZeros) {
    // Minute and second are each written without padding and then joined. 14:05:07 gives 5 and 7,
    // 14:10:03 gives 10 and 3, and 9:00:00 gives 0 and 0.
    EXPECT_EQ(CartPanelModel::defaultHoldLabel(QTime(14, 5, 7)), QStringLiteral("Customer #57"));
    EXPECT_EQ(CartPanelModel::defaultHoldLabel(QTime(14, 15, 37)),
              QStringLiteral("Customer #1537"));
    EXPECT_EQ(CartPanelModel::defaultHoldLabel(QTime(14, 10, 3)), QStringLiteral("Customer #103"));
    EXPECT_EQ(CartPanelModel::defaultHoldLabel(QTime(9, 0, 0)), QStringLiteral("Customer #00"));
}

TEST_F(CartPanelModelTest, SummaryFollowsTheConfigurationAndTheCart) {
    saveConfig([](StoreConfig& c) {
        c.vatEnabled = true;
        c.vatRatePercent = 7.5;
        c.salesTaxEnabled = true;
        c.salesTaxRatePercent = 8.0;
        c.salesTaxLabel = QStringLiteral("City Levy");
    });
    CartPanelModel& m = startModel();
    // With an empty cart the button shows no amount and stays disabled.
    EXPECT_EQ(m.chargeText(), QStringLiteral("Charge"));
    EXPECT_FALSE(m.chargeEnabled());
    EXPECT_TRUE(m.heldChipText().isEmpty());

    // Two oils at 250,000 kobo each make ₦5,000.00.
    session->add(product(QStringLiteral("oil")));
    session->add(product(QStringLiteral("oil")));
    EXPECT_EQ(m.itemCount(), 2);
    EXPECT_EQ(m.taxModeText(), QStringLiteral("Prices include VAT (7.5%) & City Levy (8%)"));
    const auto summary = [&] {
        QStringList rows;
        for (const CartPanelModel::SummaryRow& row : m.summaryRows())
            rows << row.label + QStringLiteral(" = ") + row.value;
        return rows;
    };
    // Prices include both taxes: ₦5,000.00 holds ₦671.00 of tax, shared 7.5 : 8.
    EXPECT_EQ(summary(), (QStringList{QStringLiteral("Subtotal = ₦5,000.00"),
                                      QStringLiteral("VAT (7.5%, included) = ₦324.68"),
                                      QStringLiteral("City Levy (8%, included) = ₦346.32"),
                                      QStringLiteral("Total Due = ₦5,000.00")}));
    EXPECT_EQ(m.chargeText(), QStringLiteral("Charge ₦5,000.00 (F12)"));
    EXPECT_TRUE(m.chargeEnabled());

    // Exclusive: 7.5 % of 500,000 is 37,500 and 8 % is 40,000, both added on top for 577,500.
    m.toggleTaxInclusive();
    EXPECT_FALSE(session->taxInclusive());
    EXPECT_EQ(summary(), (QStringList{QStringLiteral("Subtotal = ₦5,000.00"),
                                      QStringLiteral("VAT (7.5%) = ₦375.00"),
                                      QStringLiteral("City Levy (8%) = ₦400.00"),
                                      QStringLiteral("Total Due = ₦5,775.00")}));
}

// A live read of the selling screen that fails says so in the cart for as long as it fails: the
// cart is priced as before, on what is in hand (no promotions, the till's default settings, no
// shift), and a later good read takes the line away.
TEST_F(CartPanelModelTest, AFailedReadIsALineInTheCartUntilItIsReadAgain) {
    const StaffUser cashier =
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
    struct Case {
        const char* table;
        QString notice;
        std::function<void()> readAgain;
        // What the good read brings to the amount due.
        qint64 amountAfter;
    };
    // Settings and shift leave the oil at its shelf price; the promotion takes a tenth off, for
    // 225,000.
    const Case cases[] = {
        {"store_settings",
         QStringLiteral("Store settings could not be read: the till runs on its default settings."),
         [&] { configChanges.add(StoreConfig()); }, 250'000},
        {"register_shifts", QStringLiteral("The open shift could not be read."),
         [&] { addOpenShift(QStringLiteral("shift-1"), cashier); }, 250'000},
        {"promotions",
         QStringLiteral("Promotions could not be read: prices are shown without promotions."),
         [&] { addTenthOff(); }, 225'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // Each case starts its own session with one table aside.
        startWithTableAside(table);
        EXPECT_EQ(model->readNotice(), c.notice) << "one line, for the one read that failed";
        session->add(product(QStringLiteral("oil")));
        // Even with the read failed, the cart is priced on the settings in hand and without
        // promotions.
        EXPECT_EQ(model->amountDueKobo(), 250'000) << "the shelf price, as before";

        // Putting the table back and then writing to it is what makes the read happen again.
        putBack(table);
        c.readAgain();
        pumpUntil([&] { return model->readNotice().isEmpty(); });
        EXPECT_EQ(model->amountDueKobo(), c.amountAfter);
        // Afterwards, none of the three reads is left marked unread.
        EXPECT_FALSE(session->promotionsUnread() || session->configUnread() ||
                     session->shiftUnread());

        // The model refers to the session, so it goes first; the next case starts a fresh session.
        model.reset();
        delete session;
        session = nullptr;
    }
}

// A live read that failed is read again by itself, though nothing is written to its table: when
// a sale begins, and on the session's own period while a sale is under way. The cart's line goes
// and the cart is priced as a till that never failed prices it.
struct ReadAgainCase {
    const char* table;
    QString notice;
    // Read again when the first line goes into the cart, else on the period after it.
    bool whenASaleBegins;
    // What failed changes the amount due.
    bool pricesTheSale;
};

// Lets GoogleTest name each case in its output by table and trigger.
void PrintTo(const ReadAgainCase& c, std::ostream* os) {
    *os << c.table << (c.whenASaleBegins ? " when a sale begins" : " on the period");
}

const QString kPromotionsNotice =
    QStringLiteral("Promotions could not be read: prices are shown without promotions.");
const QString kSettingsNotice =
    QStringLiteral("Store settings could not be read: the till runs on its default settings.");
const QString kShiftNotice = QStringLiteral("The open shift could not be read.");

// Each table is tried with both triggers; only a failed shift read leaves the amount due
// unchanged.
const ReadAgainCase kReadAgainCases[] = {
    {"promotions", kPromotionsNotice, true, true},
    {"promotions", kPromotionsNotice, false, true},
    {"store_settings", kSettingsNotice, true, true},
    {"store_settings", kSettingsNotice, false, true},
    {"register_shifts", kShiftNotice, true, false},
    {"register_shifts", kShiftNotice, false, false},
};

class CartReadAgainTest : public CartPanelModelTest,
                          public ::testing::WithParamInterface<ReadAgainCase> {
protected:
    // Answers to every read the session has started, and what they post in turn.
    void settleReads() {
        store.sync([](Conn&) {});
        drainPostedEvents();
    }
};

TEST_P(CartReadAgainTest, AFailedReadIsReadAgainBySelfWithoutAWriteToItsTable) {
    const ReadAgainCase& c = GetParam();
    const StaffUser cashier =
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
    // A day's shift, promotion and settings, each changing what the sale is or costs.
    addOpenShift(QStringLiteral("shift-1"), cashier);
    // All three tables now hold something the recovered read must bring back, so the final
    // comparison with a fresh till shows the read took place.
    addTenthOff();
    // Straight to the file, which the settings are read from: through the repository they would
    // stay in its memory, and never be read from the store again.
    StoreConfig config;
    // This setting differs from what the till falls back on, so a failed settings read shows in
    // the amount due.
    config.taxInclusiveByDefault = false;
    QFile file(settings.configFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(config.toJson().dump()));
    file.close();

    const QString table = QString::fromLatin1(c.table);
    startWithTableAside(table);
    EXPECT_EQ(model->readNotice(), c.notice);
    const CatalogProduct oil = product(QStringLiteral("oil"));
    std::optional<qint64> unreadDue;
    if (!c.whenASaleBegins) {
        // The sale began while the table was still aside: that read failed too.
        session->add(oil);
        settleReads();
        EXPECT_EQ(model->readNotice(), c.notice);
        // Kept so that, for tables that price the sale, the test can check the amount changes once
        // the read succeeds.
        unreadDue = model->amountDueKobo();
    }

    putBack(table);
    settleReads();
    EXPECT_EQ(model->readNotice(), c.notice) << "nothing is written, so nothing reads by itself";
    // The trigger under test is either the first line of a sale or one retry period on the fake
    // timers.
    if (c.whenASaleBegins)
        session->add(oil);
    else
        platform.timers->advance(ReadRetry::kPeriod);
    pumpUntil([&] { return model->readNotice().isEmpty(); });
    const qint64 due = model->amountDueKobo();
    // The shift is back whichever table had been aside.
    ASSERT_TRUE(session->activeShift());
    EXPECT_EQ(session->activeShift()->id, QStringLiteral("shift-1"));
    // Only the period cases record an amount while unread, and a shift read does not change it.
    if (unreadDue && c.pricesTheSale) {
        EXPECT_NE(due, *unreadDue) << "priced again";
    }
    model.reset();
    delete session;
    session = nullptr;

    // What a till that never failed charges for the oil.
    start();
    pumpUntil([&] { return !session->activePromotions().empty() && session->activeShift(); });
    session->add(product(QStringLiteral("oil")));
    EXPECT_EQ(session->amountDueKobo(), due);
}

INSTANTIATE_TEST_SUITE_P(EveryReadOfTheCart, CartReadAgainTest,
                         ::testing::ValuesIn(kReadAgainCases));

// Two ₦1.50 lines, prices including 7.5 % VAT: each line holds 10 kobo of VAT (20 in all), while
// the whole cart taxed at once holds 21. The cart shows what the stored sale and its receipt carry.
TEST_F(CartPanelModelTest, TaxRowsShowTheStoredSalesLineByLineTaxes) {
    saveConfig([](StoreConfig& c) {
        c.vatEnabled = true;
        c.vatRatePercent = 7.5;
        c.salesTaxEnabled = false;
    });
    addProduct(QStringLiteral("gum"), QStringLiteral("Gum"), 150, 10);
    addProduct(QStringLiteral("mint"), QStringLiteral("Mint"), 150, 10);
    CartPanelModel& m = startModel();
    session->add(product(QStringLiteral("gum")));
    session->add(product(QStringLiteral("mint")));
    // Guards the premise: were the whole-cart VAT also 20, the row below could not show which
    // figure it uses.
    ASSERT_NE(session->evaluateCart().vatKobo, 20) << "the whole-cart VAT must differ here";
    // What the checkout repository stores for these lines.
    EXPECT_EQ(session->storedAmounts().vatKobo, 20);
    const auto vatRow = [&] {
        for (const CartPanelModel::SummaryRow& row : m.summaryRows())
            if (row.key == QStringLiteral("vat"))
                return row.label + QStringLiteral(" = ") + row.value;
        return QString();
    };
    // The row shows 20 kobo, the stored line-by-line figure, not the whole cart's 21.
    EXPECT_EQ(vatRow(), QStringLiteral("VAT (7.5%, included) = ₦0.20"));
}

TEST_F(CartPanelModelTest, CreditChipOnlyForStaffHoldingCustomers) {
    // The inventory role is not offered the Credit tender.
    startModel(QStringLiteral("inventory"));
    EXPECT_EQ(tenderLabels(), (QStringList{QStringLiteral("Cash"), QStringLiteral("Card"),
                                           QStringLiteral("Transfer"), QStringLiteral("Split")}));
}

TEST_F(CartPanelModelTest, CreditAttachesAPickedCustomerAndDetachingReturnsToCash) {
    CartPanelModel& m = startModel(QStringLiteral("cashier"));
    EXPECT_EQ(tenderLabels(), (QStringList{QStringLiteral("Cash"), QStringLiteral("Card"),
                                           QStringLiteral("Transfer"), QStringLiteral("Credit"),
                                           QStringLiteral("Split")}));
    session->add(product(QStringLiteral("oil")));

    // The picker closed without a choice: nothing changes.
    await(m.selectTender(PaymentMethod::credit));
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::cash);
    EXPECT_FALSE(session->customer());

    // A split line set beforehand shows that moving to credit clears it.
    session->setSplitPayments(std::vector<PaymentLine>{
        PaymentLine{.method = PaymentMethod::cash, .amountKobo = 1, .reference = {}}});
    panelPorts.pickAnswer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    await(m.selectTender(PaymentMethod::credit));
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::credit);
    ASSERT_TRUE(session->customer());
    EXPECT_EQ(m.customerTitle(), QStringLiteral("Bola Ade"));
    EXPECT_EQ(m.customerDetail(), QStringLiteral("Bal: ₦0.00 • Limit: ₦50,000.00"));
    EXPECT_FALSE(session->splitPayments()) << "choosing credit drops the split lines";

    // Detaching clears the customer and returns the tender to cash.
    m.detachCustomer();
    EXPECT_FALSE(session->customer());
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::cash);
    EXPECT_EQ(m.customerTitle(), QStringLiteral("Walk-in Customer"));
}

TEST_F(CartPanelModelTest, SplitKeepsTheReturnedLinesAndACancelKeepsTheTender) {
    CartPanelModel& m = startModel();
    session->add(product(QStringLiteral("oil")));
    await(m.selectTender(PaymentMethod::card));

    // No splitAnswer is set yet, so the dialog answers with nothing.
    await(m.selectTender(PaymentMethod::split));
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::card) << "a cancelled split changes nothing";
    ASSERT_EQ(panelPorts.splitTotals.size(), 1u);
    // The dialog is offered the amount due as the sum to share out.
    EXPECT_EQ(panelPorts.splitTotals[0], session->amountDueKobo());

    // The two lines, 100,000 and 150,000, together make the oil's 250,000.
    panelPorts.splitAnswer = std::vector<PaymentLine>{
        PaymentLine{.method = PaymentMethod::cash, .amountKobo = 100'000, .reference = {}},
        PaymentLine{.method = PaymentMethod::card, .amountKobo = 150'000, .reference = {}}};
    await(m.selectTender(PaymentMethod::split));
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::split);
    EXPECT_EQ(m.splitSummary(), QStringLiteral("CASH: ₦1,000.00 + CARD: ₦1,500.00"));

    // Choosing any other tender drops the split lines and their summary.
    await(m.selectTender(PaymentMethod::transfer));
    EXPECT_FALSE(session->splitPayments());
    EXPECT_TRUE(m.splitSummary().isEmpty());
}

TEST_F(CartPanelModelTest, LoyaltyStripTogglesTheWholeBalance) {
    CartPanelModel& m = startModel();
    Customer customer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    session->setCustomer(customer);
    // The strip shows only once the customer has points, and toggling redeems all 120 or none.
    EXPECT_FALSE(m.showsLoyalty()) << "no points, no strip";
    customer.loyaltyPoints = 120;
    session->setCustomer(customer);
    EXPECT_EQ(m.loyaltyText(), QStringLiteral("Loyalty Points (120 pts available)"));
    EXPECT_EQ(m.loyaltyAction(), QStringLiteral("Tap to redeem"));
    m.toggleRedemption();
    EXPECT_EQ(session->pointsToRedeem(), 120);
    m.toggleRedemption();
    EXPECT_EQ(session->pointsToRedeem(), 0);
}

TEST_F(CartPanelModelTest, ParkingEmptiesOnlyTheCartAndResumingMergesBeyondStock) {
    CartPanelModel& m = startModel();
    // At 14:05:07 the proposed label is Customer #57.
    platform.clock->set(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 7)));
    const Customer customer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    session->setCustomer(customer);
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("oil")));
    await(m.selectTender(PaymentMethod::card));

    // The entered label is stored trimmed.
    panelPorts.labelAnswer = QStringLiteral("  Table 4  ");
    await(m.holdCurrentCart());
    EXPECT_EQ(panelPorts.proposedLabels, QStringList{QStringLiteral("Customer #57")});
    EXPECT_TRUE(session->cart().empty());
    EXPECT_EQ(session->customer(), customer) << "parking keeps the customer";
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::card);
    EXPECT_EQ(panelPorts.messages.back(), QStringLiteral("Order parked successfully."));
    EXPECT_EQ(count("staff_access_events"), 0) << "parking is no void";
    pumpUntil([&] { return m.heldChipText() == QStringLiteral("Held (1)"); });
    const std::vector<HeldOrder> held = heldNow();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].customerTag, QStringLiteral("Table 4"));
    EXPECT_EQ(held[0].cashierName, QStringLiteral("Ada Obi"));

    // One rice in the cart; the parked two come on top of it, past the two in stock.
    session->add(product(QStringLiteral("rice")));
    // The resume runs as the dialog answers, after the rice above is already in the cart. Its 1
    // and the parked 2 make 3, though only 2 are in stock, and the parked oil follows as a second
    // line.
    panelPorts.heldAnswer = [&] {
        return std::optional(await(repositories.holdCarts.resumeOrder(held[0].id)));
    };
    await(m.openHeldOrders());
    ASSERT_EQ(session->cart().size(), 2u);
    EXPECT_EQ(session->cart()[0].product.id, QStringLiteral("rice"));
    EXPECT_EQ(session->cart()[0].quantity, 3);
    EXPECT_EQ(session->cart()[1].product.id, QStringLiteral("oil"));
    EXPECT_EQ(session->cart()[1].quantity, 1);
    EXPECT_EQ(panelPorts.messages.back(), QStringLiteral("Resumed \"Table 4\" into active cart."));
    // Resuming removed the held order, so the chip goes.
    pumpUntil([&] { return m.heldChipText().isEmpty(); });
    expectNoDanglingReferences(store.db());
}

TEST_F(CartPanelModelTest, ResumingSkipsDeactivatedProductsSilently) {
    CartPanelModel& m = startModel();
    session->add(product(QStringLiteral("oil")));
    await(m.holdCurrentCart());
    const std::vector<HeldOrder> held = heldNow();
    ASSERT_EQ(held.size(), 1u);

    // Deactivating the oil drops it from the session's catalogue, leaving only rice, so the resume
    // has nothing to put back.
    await(repositories.products.setActive(QStringLiteral("oil"), false));
    pumpUntil([&] { return session->catalogue()->size() == 1; });
    panelPorts.heldAnswer = [&] {
        return std::optional(await(repositories.holdCarts.resumeOrder(held[0].id)));
    };
    await(m.openHeldOrders());
    EXPECT_TRUE(session->cart().empty());
    EXPECT_EQ(panelPorts.messages.back(),
              QStringLiteral("Resumed \"%1\" into active cart.").arg(held[0].customerTag));
    // The held order is gone even though none of its lines came back.
    EXPECT_EQ(count("held_orders"), 0);
}

TEST_F(CartPanelModelTest, AFailedParkLeavesTheCart) {
    CartPanelModel& m = startModel();
    session->add(product(QStringLiteral("oil")));
    // Here the guard throws when run. Its message goes straight to the panel, and the cart stays
    // as it was.
    repositories.holdCarts.accessGuard = []() -> QCoro::Task<> {
        throw StateError(QStringLiteral("Till is busy"));
        co_return;
    };
    await(m.holdCurrentCart());
    EXPECT_EQ(session->cart().size(), 1u);
    EXPECT_EQ(panelPorts.messages.back(), QStringLiteral("Till is busy"));
    EXPECT_EQ(count("held_orders"), 0);
}

TEST_F(CartPanelModelTest, HeldOrdersListShowsLocalTimeAndDiscardsAtOnce) {
    startModel();
    const QDateTime nineFive(QDate(2026, 3, 2), QTime(9, 5), Qt::LocalTime);
    // formatTime shows a UTC instant in local time.
    EXPECT_EQ(HeldOrdersViewModel::formatTime(nineFive.toUTC()), QStringLiteral("09:05"));
    platform.clock->set(nineFive);
    // Parked with no cashier name, which the list shows as a generic holder.
    const QString id = await(repositories.holdCarts.holdCart(
        std::nullopt, QStringLiteral("Table 4"),
        {HeldLineDraft{.product = product(QStringLiteral("oil")), .quantity = 1}}, true));

    HeldOrdersViewModel list(repositories.holdCarts);
    pumpUntil([&] { return list.isLoaded() && list.orders().size() == 1; });
    EXPECT_EQ(HeldOrdersViewModel::heldByText(list.orders()[0]),
              QStringLiteral("Held by: Cashier"));
    EXPECT_EQ(HeldOrdersViewModel::formatTime(list.orders()[0].heldAt), QStringLiteral("09:05"));
    // Discard reports success, and the watched list empties.
    EXPECT_TRUE(await(list.discard(id)));
    pumpUntil([&] { return list.orders().empty(); });
    // Resuming the discarded id reports failure and sets the list's error.
    EXPECT_FALSE(await(list.resume(id))) << "a discarded order cannot come back";
    EXPECT_FALSE(list.error().isEmpty());
    expectNoDanglingReferences(store.db());
}

TEST_F(CartPanelModelTest, PickingFromTheStripKeepsTheTenderAndDropsTheSplit) {
    CartPanelModel& m = startModel();
    const Customer first = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    session->setCustomer(first);
    session->setPaymentMethod(PaymentMethod::split);
    session->setSplitPayments(std::vector<PaymentLine>{
        PaymentLine{.method = PaymentMethod::cash, .amountKobo = 1, .reference = {}}});

    await(m.pickCustomer());  // closed, or walk-in chosen
    // The picker is opened with the current customer.
    EXPECT_EQ(panelPorts.pickedWith, std::vector<std::optional<Customer>>{first});
    EXPECT_EQ(session->customer(), first);
    // A closed picker changes nothing, split lines included.
    EXPECT_TRUE(session->splitPayments());

    panelPorts.pickAnswer = addCustomer(QStringLiteral("c2"), QStringLiteral("Chidi Eze"));
    await(m.pickCustomer());
    EXPECT_EQ(session->customer(), panelPorts.pickAnswer);
    // Picking another customer keeps the split tender but drops its lines.
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::split);
    EXPECT_FALSE(session->splitPayments());
}

}  // namespace
}  // namespace quillo::test
