/*
 * Drives the checkout cart panel end to end over a real CheckoutSession built from fake ports and
 * store fixtures. The fixture starts the fake sign-in and split ports, seeds three products, signs
 * in an admin from a queued sign-in answer and waits for the catalogue, then puts the panel on the
 * right of a stretched page. Tests change the sale through the session and read the panel back by
 * object name: line buttons, tender chips, the split, hold and held-orders dialogs, and the
 * summary rows for promotions, points and sales tax. Screenshots record each notable state.
 */
#include "features/checkout/presentation/cart_panel.h"

#include "checkout_session_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/dialog_host.h"
#include "features/promotions/application/promotions_repository.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillo::test {
namespace {

// The panel on the right of a window-sized page, over a signed-in session.
class CartPanelTest : public SellingStore, public ScreenFixture {
protected:
    // Runs before SetUp, so both fake ports are started before the session that receives them is
    // built.
    CartPanelTest() {
        ports.pendingSignIn.start();
        ports.pendingSplit.start();
    }
    // The page goes with the window, before the session it draws.
    ~CartPanelTest() override { delete session; }
    void SetUp() override {
        // Prices are in kobo: 500'000 shows as ₦5,000. Sugar has a stock of one, which the first
        // test uses to disable its increment button.
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil 1L"), 250'000, 10);
        addProduct(QStringLiteral("sugar"), QStringLiteral("Sugar 500g"), 80'000, 1);
        CheckoutSession::Environment environment;
        environment.clock = platform.clock;
        environment.timers = platform.timers;
        // The session is a raw pointer owned by the fixture and deleted in the destructor, after
        // the page.
        session = new CheckoutSession(services(), ports, environment);
        session->start();
        // Queued before initAuthAndShift so the sign-in the session asks for is answered with this
        // admin.
        ports.signInAnswers.push_back(
            addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("admin")));
        await(session->initAuthAndShift());
        // product(index) indexes the catalogue directly, so every test needs all three products
        // loaded first.
        pumpUntil([&] { return session->catalogue() && session->catalogue()->size() == 3; });

        // The leading stretch pushes the panel to the right edge of the page, as it sits on the
        // checkout screen.
        page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        panel = new CartPanel(CartPanel::Services{.session = *session,
                                                  .holdCarts = repositories.holdCarts,
                                                  .customers = repositories.customers,
                                                  .clock = platform.clock});
        row->addWidget(panel);
        showRoot(page);
    }
    const CatalogProduct& product(int index) { return (*session->catalogue())[index]; }
    // Looks for a label first and falls back to a button, so a name that matches neither fails
    // inside control.
    QString text(const QString& name) {
        if (auto* l = panel->findChild<QLabel*>(name)) return l->text();
        return control<QAbstractButton>(panel, name)->text();
    }

    FakeCheckoutPorts ports;
    CheckoutSession* session = nullptr;
    QWidget* page = nullptr;
    CartPanel* panel = nullptr;
};

TEST_F(CartPanelTest, ShowsTheSaleSplitsItAndParksIt) {
    // With an empty cart there is nothing to hold or charge, so only the empty state shows.
    settle();
    EXPECT_TRUE(control(panel, QStringLiteral("cartEmptyState"))->isVisible());
    EXPECT_FALSE(control(panel, QStringLiteral("holdButton"))->isVisible());
    EXPECT_FALSE(control<QPushButton>(panel, QStringLiteral("chargeButton"))->isEnabled());

    // Catalogue order is by name: Palm Oil, Rice, Sugar.
    session->add(product(0));
    // Rice is added twice to make one line with quantity 2, giving three lines and four units.
    session->add(product(1));
    session->add(product(1));
    session->add(product(2));
    Customer customer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    customer.loyaltyPoints = 40;
    session->setCustomer(customer);
    settle();
    // The badge counts units, not lines: 1 oil + 2 rice + 1 sugar = 4.
    EXPECT_EQ(text(QStringLiteral("cartCountBadge")), QStringLiteral("4"));
    EXPECT_EQ(text(QStringLiteral("customerName")), QStringLiteral("Bola Ade"));
    auto* sugar = control(panel, QStringLiteral("cartLine_sugar"));
    // Sugar's single unit is already in the cart, so only decrement stays enabled.
    EXPECT_FALSE(control<QPushButton>(sugar, QStringLiteral("incrementButton"))->isEnabled())
        << "the only bag in stock is in the cart";
    EXPECT_TRUE(control<QPushButton>(sugar, QStringLiteral("decrementButton"))->isEnabled());
    EXPECT_TRUE(control(panel, QStringLiteral("tenderChooser"))->isVisible());
    EXPECT_GT(control(panel, QStringLiteral("chip_credit"))->height(), 0);
    // 2,500 + 2 × 5,000 + 800 = ₦13,300.00.
    EXPECT_EQ(text(QStringLiteral("chargeButton")), QStringLiteral("Charge ₦13,300.00 (F12)"));
    screenshot(QStringLiteral("cart_panel"), QStringLiteral("three-lines"));

    click(panel, QStringLiteral("chip_split"));
    waitForDialog("splitPaymentDialog");
    // Each tender row shows its icon, and its field stands as tall as its "Fill Rest".
    for (const char* key : {"cash", "card", "transfer", "credit"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        EXPECT_FALSE(
            control<QLabel>(dialog(), k + QStringLiteral("TenderIcon"))->pixmap().isNull());
        EXPECT_EQ(control(dialog(), k + QStringLiteral("Amount"))->height(),
                  control(dialog(), k + QStringLiteral("FillRest"))->height());
    }
    // 13,300 − 4,000 leaves ₦9,300.00, and completing stays disabled until nothing remains.
    typeInto(dialog(), QStringLiteral("cashAmount"), QStringLiteral("4,000"));
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("splitStatus"))->text(),
              QStringLiteral("Remaining: ₦9,300.00"));
    EXPECT_FALSE(
        control<QPushButton>(dialog(), QStringLiteral("completeSplitButton"))->isEnabled());
    screenshot(QStringLiteral("split_payment"), QStringLiteral("mid-allocation"));
    // Each state has its own tint: over, then exactly allocated.
    typeInto(dialog(), QStringLiteral("cardAmount"), QStringLiteral("10000"));
    // Cash 4,000 plus card 10,000 makes 14,000, over the 13,300 due, hence the error tint.
    settle();
    EXPECT_EQ(control(dialog(), QStringLiteral("splitStatusBox"))->property("statusBox"),
              QStringLiteral("error"));
    screenshot(QStringLiteral("split_payment"), QStringLiteral("over-allocated"));
    // Fill Rest replaces the card amount with what the other tenders leave: 13,300 − 4,000 = 9300,
    // written without separators.
    click(dialog(), QStringLiteral("cardFillRest"));
    EXPECT_EQ(control<QLineEdit>(dialog(), QStringLiteral("cardAmount"))->text(),
              QStringLiteral("9300"));
    settle();
    EXPECT_EQ(control(dialog(), QStringLiteral("splitStatusBox"))->property("statusBox"),
              QStringLiteral("success"));
    screenshot(QStringLiteral("split_payment"), QStringLiteral("ready"));
    // The window goes back to 1280×720 before the click, so later steps run at the usual size.
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("split_payment"), QStringLiteral("ready-small"));
    resizeWindow(1280, 720);
    click(dialog(), QStringLiteral("completeSplitButton"));
    // Completing the split reaches the session asynchronously, so the test waits for the payment
    // method to change.
    pumpUntil([&] { return session->paymentMethod() == PaymentMethod::split; });
    settle();
    EXPECT_EQ(text(QStringLiteral("splitSummaryText")),
              QStringLiteral("CASH: ₦4,000.00 + CARD: ₦9,300.00"));

    click(panel, QStringLiteral("holdButton"));
    waitForDialog("holdOrderDialog");
    screenshot(QStringLiteral("hold_order_dialog"), QStringLiteral("label"));
    typeInto(dialog(), QStringLiteral("orderLabelField"), QStringLiteral("Table 4"));
    click(dialog(), QStringLiteral("confirmHoldButton"));
    // Confirming the hold parks the sale and clears the cart; the chip count updates separately,
    // hence the second wait.
    pumpUntil([&] { return session->cart().empty(); });
    pumpUntil([&] { return text(QStringLiteral("heldOrdersChip")) == QStringLiteral("Held (1)"); });
    settle();
    EXPECT_TRUE(control(panel, QStringLiteral("heldOrdersChip"))->isVisible());

    click(panel, QStringLiteral("heldOrdersChip"));
    waitForDialog("heldOrdersDialog");
    // The held-orders list fills after the dialog opens, so the test waits for its resume button.
    pumpUntil([&] { return dialog()->findChild<QWidget*>(QStringLiteral("resumeOrderButton")); });
    settle();
    EXPECT_EQ(control<QLabel>(dialog(), QStringLiteral("heldOrderCashier"))->text(),
              QStringLiteral("Held by: Ada Obi"));
    // The parking time sits in a tinted chip, not as plain text.
    auto* time = control<QLabel>(dialog(), QStringLiteral("heldOrderTime"));
    const QImage chip = time->grab().toImage();
    // Samples three pixels in at half height, inside the chip's tint and clear of its text.
    EXPECT_EQ(QColor(chip.pixel(3, chip.height() / 2)), AppTheme::lightTheme().primaryContainer);
    screenshot(QStringLiteral("held_orders"), QStringLiteral("list"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("held_orders"), QStringLiteral("list-small"));
    resizeWindow(1280, 720);
    click(dialog(), QStringLiteral("resumeOrderButton"));
    // Resuming restores all three lines, closes every dialog and leaves no row under held_orders.
    pumpUntil([&] { return session->cart().size() == 3; });
    settle();
    EXPECT_TRUE(dialogs().routes().isEmpty());
    EXPECT_EQ(count("held_orders"), 0);
}

// Every row the summary can hold at once: a promotion, redeemed points and a second tax.
TEST_F(CartPanelTest, ShowsAPromotionRedeemedPointsAndSalesTax) {
    // A 1% tax shown as included in the prices, under the store's own label.
    saveConfig([](StoreConfig& c) {
        c.salesTaxEnabled = true;
        c.salesTaxRatePercent = 1.0;
        c.salesTaxLabel = QStringLiteral("Lagos Levy");
    });
    PromotionDraft draft;
    draft.name = QStringLiteral("Weekend 10% off");
    draft.discountPercent = 10.0;
    await(repositories.promotions.createPromotion(draft));
    session->add(product(0));
    session->add(product(1));
    Customer customer = addCustomer(QStringLiteral("c1"), QStringLiteral("Bola Ade"));
    customer.loyaltyPoints = 400;
    session->setCustomer(customer);
    // Redeems 100 of the customer's 400 points.
    session->setPointsToRedeem(100);
    // The promotion and tax rows appear only after the session recomputes, so the test waits for
    // both value labels.
    pumpUntil([&] {
        return panel->findChild<QLabel*>(QStringLiteral("summaryValue_discount")) &&
               panel->findChild<QLabel*>(QStringLiteral("summaryValue_salesTax"));
    });
    settle();
    EXPECT_EQ(text(QStringLiteral("summaryLabel_salesTax")),
              QStringLiteral("Lagos Levy (1%, included)"));
    EXPECT_TRUE(text(QStringLiteral("loyaltyToggle")).startsWith(QStringLiteral("Redeeming 100")));
    // Savings read in green with the offer icon before them.
    for (const char* name : {"summaryLabel_discount", "summaryValue_discount"}) {
        auto* label = control<QLabel>(panel, QString::fromLatin1(name));
        EXPECT_EQ(label->palette().color(label->foregroundRole()), AppTheme::lightTheme().success)
            << name;
    }
    EXPECT_TRUE(control(panel, QStringLiteral("summaryIcon_discount"))->isVisible());
    // The points and the redemption each keep one line.
    auto* points = control<QLabel>(panel, QStringLiteral("loyaltyPoints"));
    // A label that wrapped would be at least two font lines tall; the 4 px allow for padding.
    EXPECT_LE(points->height(), points->fontMetrics().height() + 4);
    // Total Due is the summary's last row, right above the tenders.
    auto* total = control(panel, QStringLiteral("summaryValue_total"));
    auto* earn = control(panel, QStringLiteral("loyaltyStrip"));
    // Compares positions in panel coordinates: a larger y puts the total below the loyalty strip.
    EXPECT_GT(total->mapTo(panel, QPoint()).y(), earn->mapTo(panel, QPoint()).y());
    screenshot(QStringLiteral("cart_panel"), QStringLiteral("promotion-points-sales-tax"));
}

}  // namespace
}  // namespace quillo::test
