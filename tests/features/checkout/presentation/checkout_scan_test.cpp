/*
 * Tests a checkout session's barcode scanning through the fixture's fake ports. SetUp stores two
 * staff, two priced products with stock and their barcodes. Each test signs a member in, awaits
 * one or more scans, then reads back the cart, lastScan and what the ports recorded: messages,
 * clicks, alerts and link requests. Codes the store does not know go to the link dialog, which
 * answers at once with ports.linkAnswer, so a test sets that answer before it scans.
 */
#include "checkout_session_fixture.h"

#include <gtest/gtest.h>

namespace quillo::test {
namespace {

using namespace std::chrono_literals;

class CheckoutScanTest : public CheckoutSessionFixture {
protected:
    void SetUp() override {
        manager =
            addStaff(QStringLiteral("bola"), QStringLiteral("Bola Ade"), QStringLiteral("manager"));
        cashier =
            addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
        // Prices are in kobo, so 150'000 is announced as ₦1,500.00.
        addProduct(QStringLiteral("milk"), QStringLiteral("Peak Milk"), 150'000, 10);
        // A stock of one makes a second scan of rice go over the stock.
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 1);
        setBarcode(QStringLiteral("milk"), QStringLiteral("6150123456789"));
        setBarcode(QStringLiteral("rice"), QStringLiteral("4000000000017"));
    }

    // Reads the product row from the store rather than the session's catalogue, so it shows
    // whether a link was actually written.
    std::optional<QString> storedBarcode(const QString& productId) {
        return store.sync([=](Conn& c) {
            return c.single<Product>(QStringLiteral("WHERE \"id\" = ?"), {productId}).barcode;
        });
    }
    // Returns 0 when no cart line holds the product.
    qint64 quantityOf(const QString& productId) const {
        for (const CheckoutLine& line : session->cart())
            if (line.product.id == productId) return line.quantity;
        return 0;
    }

    StaffUser manager;
    StaffUser cashier;
};

TEST_F(CheckoutScanTest, AKnownCodeGoesIntoTheCartAndIsAnnounced) {
    startSignedIn(cashier);
    // Twelve digits starting "15" find the product stored under its 13-digit form.
    await(session->processScannedBarcode(QStringLiteral(" 150123456789 ")));

    EXPECT_EQ(quantityOf(QStringLiteral("milk")), 1);
    EXPECT_EQ(session->lastScan(), QStringLiteral("150123456789"));
    // One hideMessage call is expected alongside the single ticked announcement.
    EXPECT_EQ(ports.hiddenMessages, 1);
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].text, QStringLiteral("Scanned: Peak Milk • ₦1,500.00"));
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Success);
    EXPECT_EQ(ports.messages[0].duration, 2s);
    EXPECT_TRUE(ports.messages[0].ticked);
    // The scan's own click, then the cart's.
    EXPECT_EQ(ports.clicks, 2);
    EXPECT_EQ(ports.alerts, 0);
}

TEST_F(CheckoutScanTest, TheScanClickIsSilentOnlyWhenTheStoreTurnsItOff) {
    saveConfig([](StoreConfig& config) { config.enableScannerSound = false; });
    startSignedIn(cashier);
    await(session->processScannedBarcode(QStringLiteral("6150123456789")));
    // With scanner sound off, only the cart's click remains.
    EXPECT_EQ(ports.clicks, 1);
}

TEST_F(CheckoutScanTest, AUnitOverTheStockKeepsTheRefusalInsteadOfTheAnnouncement) {
    startSignedIn(cashier);
    await(session->processScannedBarcode(QStringLiteral("4000000000017")));
    // Cleared so that only the second scan's messages are counted.
    ports.messages.clear();
    await(session->processScannedBarcode(QStringLiteral("4000000000017")));

    EXPECT_EQ(quantityOf(QStringLiteral("rice")), 1);
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].text,
              QStringLiteral("Cannot add more \"Rice 5kg\". Max stock (1) reached."));
}

TEST_F(CheckoutScanTest, AnUnknownCodeLinkedToAProductIsStoredAndSold) {
    startSignedIn(manager);
    // Setting this before scanning is needed, because the fake answers the dialog as soon as it is
    // asked.
    ports.linkAnswer = product(QStringLiteral("rice"));
    await(session->processScannedBarcode(QStringLiteral("  5012345678900")));

    EXPECT_EQ(ports.alerts, 1);
    ASSERT_EQ(ports.linkRequests.size(), 1u);
    EXPECT_EQ(ports.linkRequests[0].code, QStringLiteral("5012345678900"));
    // Both stored products are offered, with Peak Milk first.
    ASSERT_EQ(ports.linkRequests[0].catalogue.size(), 2u);
    EXPECT_EQ(ports.linkRequests[0].catalogue[0].name, QStringLiteral("Peak Milk"));
    EXPECT_EQ(session->lastScan(), QStringLiteral("5012345678900"));
    EXPECT_EQ(storedBarcode(QStringLiteral("rice")), QStringLiteral("5012345678900"));
    EXPECT_EQ(quantityOf(QStringLiteral("rice")), 1);
    EXPECT_EQ(ports.messageTexts(),
              QStringList{QStringLiteral(
                  "Barcode 5012345678900 linked to \"Rice 5kg\" and added to cart!")});
    // The barcode write must leave no row pointing at a missing one.
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutScanTest, AFailedOrRefusedLinkLeavesProductAndCartAlone) {
    const auto expectUntouched = [&](const QString& start) {
        EXPECT_TRUE(session->cart().empty());
        EXPECT_EQ(storedBarcode(QStringLiteral("rice")), QStringLiteral("4000000000017"));
        ASSERT_EQ(ports.messages.size(), 1u);
        EXPECT_TRUE(ports.messages[0].text.startsWith(start))
            << ports.messages[0].text.toStdString();
        EXPECT_EQ(ports.messages[0].kind, MessageKind::Error);
    };

    // Another product already carries the code: the unique barcode refuses it.
    startSignedIn(manager);
    ports.linkAnswer = product(QStringLiteral("rice"));
    // Milk already holds this code, so writing it onto rice fails.
    await(session->showUnknownBarcodeDialog(QStringLiteral("6150123456789")));
    expectUntouched(QStringLiteral("Failed to link barcode: "));

    // A cashier has no catalogue right and the approval is turned down.
    delete session;
    // Nulling the pointer stops the fixture's destructor from deleting the same session twice.
    session = nullptr;
    ports.messages.clear();
    // approvalAnswer is still false, so the approval the cashier needs is refused.
    startSignedIn(cashier);
    await(session->processScannedBarcode(QStringLiteral("5012345678900")));
    expectUntouched(QStringLiteral("Failed to link barcode: "));
}

TEST_F(CheckoutScanTest, ADismissedLinkOrAHiddenScreenDoesNothing) {
    startSignedIn(manager);
    // linkAnswer is left empty, as a dismissed dialog: nothing is written and no message is shown.
    await(session->processScannedBarcode(QStringLiteral("5012345678900")));
    EXPECT_EQ(ports.linkRequests.size(), 1u);
    EXPECT_TRUE(ports.messages.empty());

    // While the screen is hidden, a known code is ignored, and lastScan keeps the earlier code.
    ports.shown = false;
    await(session->processScannedBarcode(QStringLiteral("6150123456789")));
    EXPECT_TRUE(session->cart().empty());
    EXPECT_EQ(session->lastScan(), QStringLiteral("5012345678900"));
}

}  // namespace
}  // namespace quillo::test
