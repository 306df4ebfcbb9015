/*
 * Checks shortcutHints, which builds the ordered hint list from a checkout session and a set of
 * navigation actions. recording() gives every action a name that it appends to ran. shown()
 * flattens the hints into "key label" lines, with " (off)" for a greyed-out hint. The tests cover
 * no staff signed in, a cashier, a sale still completing and a manager. Between them they show
 * that the role decides which hints appear, while the cart and processing decide which are
 * enabled.
 */
#include "shell/models/shortcut_hints.h"

#include "features/checkout/presentation/checkout_session_fixture.h"

#include <gtest/gtest.h>

namespace quillo::test {
namespace {

class ShortcutHintsTest : public CheckoutSessionFixture {
protected:
    // One product, so a test can fill the cart and turn on Hold and Pay.
    void SetUp() override {
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
    }

    // Each action records its own name, so a test can tell which one a hint runs.
    NavigationActions recording() {
        // Returns a factory: each name is a string literal, so the pointer the lambda holds stays
        // valid.
        const auto record = [this](const char* name) {
            return [this, name] { ran << QString::fromLatin1(name); };
        };
        return {.toggleStoreHub = record("toggleStoreHub"),
                .openCustomers = record("openCustomers"),
                .openSalesHistory = record("openSalesHistory"),
                .openReturns = record("openReturns"),
                .holdCurrentCart = record("holdCurrentCart"),
                .completeSale = record("completeSale"),
                .reprintLastReceipt = record("reprintLastReceipt")};
    }

    // "key label", with " (off)" for a greyed-out hint.
    QStringList shown() {
        // Builds the hints again on each call, so the lines match the session as it is now.
        QStringList out;
        for (const ShortcutHint& hint : shortcutHints(*session, recording()))
            out << hint.keyText + QLatin1Char(' ') + hint.label +
                       (hint.enabled ? QString() : QStringLiteral(" (off)"));
        return out;
    }

    QStringList ran;
};

TEST_F(ShortcutHintsTest, BeforeAnyoneSignsInOnlyTheMenuHoldAndPayShow) {
    start();
    // No staff is signed in, so the role-gated hints F2, F3, F4 and Ctrl+P are left out.
    ASSERT_FALSE(session->currentStaff());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("F1 Menu"), QStringLiteral("F9 Hold Sale (off)"),
                                    QStringLiteral("F12 Pay (off)")}));
}

TEST_F(ShortcutHintsTest, ACashierWithoutReturnsSeesNoReturnsHintAndTheCartDecidesHoldAndPay) {
    // The cashier role holds customers and sales but not returns.
    startSignedIn(
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier")));
    EXPECT_EQ(
        shown(),
        (QStringList{QStringLiteral("F1 Menu"), QStringLiteral("F2 Customers"),
                     QStringLiteral("F3 Sales History"), QStringLiteral("F9 Hold Sale (off)"),
                     QStringLiteral("F12 Pay (off)"), QStringLiteral("Ctrl+P Reprint Last")}));

    // Adding rice turns on Hold and Pay; the rest is unchanged.
    session->add(product(QStringLiteral("rice")));
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("F1 Menu"), QStringLiteral("F2 Customers"),
                           QStringLiteral("F3 Sales History"), QStringLiteral("F9 Hold Sale"),
                           QStringLiteral("F12 Pay"), QStringLiteral("Ctrl+P Reprint Last")}));
}

TEST_F(ShortcutHintsTest, WhileASaleIsBeingCompletedPayAndReprintAreGreyedOut) {
    const StaffUser cashier =
        addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
    // Leaves a sale waiting in the split step, so the session stays processing until it is
    // finished.
    auto completing = saleWaitingInSplit(cashier, QStringLiteral("rice"));
    ASSERT_TRUE(session->isProcessing());

    // The cart still holds rice, so Hold stays on, while Pay and Reprint are greyed out.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("F1 Menu"), QStringLiteral("F2 Customers"),
                                    QStringLiteral("F3 Sales History"),
                                    QStringLiteral("F9 Hold Sale"), QStringLiteral("F12 Pay (off)"),
                                    QStringLiteral("Ctrl+P Reprint Last (off)")}));

    // Gives the pending split an empty result and finishes it, then awaits the sale, so it does
    // not outlive the test.
    ports.pendingSplit.addResult(std::nullopt);
    ports.pendingSplit.finish();
    await(std::move(completing));
}

// Every hint runs its own action; the returns hint sits between sales history and hold.
TEST_F(ShortcutHintsTest, AManagerSeesEveryHintInOrderEachRunningItsAction) {
    startSignedIn(
        addStaff(QStringLiteral("bola"), QStringLiteral("Bola Ade"), QStringLiteral("manager")));
    session->add(product(QStringLiteral("rice")));
    const std::vector<ShortcutHint> hints = shortcutHints(*session, recording());
    QStringList keys;
    for (const ShortcutHint& hint : hints) {
        keys << hint.keyText;
        // Every hint must carry an action; running it adds its name to ran.
        ASSERT_TRUE(hint.action);
        hint.action();
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                 QStringLiteral("F4"), QStringLiteral("F9"), QStringLiteral("F12"),
                                 QStringLiteral("Ctrl+P")}));
    // Index 3 is F4, the Returns hint, which sits between F3 and F9.
    EXPECT_EQ(hints[3].label, QStringLiteral("Returns"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("toggleStoreHub"), QStringLiteral("openCustomers"),
                                QStringLiteral("openSalesHistory"), QStringLiteral("openReturns"),
                                QStringLiteral("holdCurrentCart"), QStringLiteral("completeSale"),
                                QStringLiteral("reprintLastReceipt")}));
}

}  // namespace
}  // namespace quillo::test
