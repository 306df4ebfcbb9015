/*
 * Tests the checkout session's sale flow against a real temporary store with fake ports. The
 * scenarios are storing and printing sales, drawer kicks, warnings after a stored sale, failures
 * that keep the cart, shift and credit checks, reprints, the customer display, VAT agreement,
 * loyalty writes, config reloads and sync runs. A fake display launcher records the token given to
 * the display process. DisplayPeer then connects over loopback presenting that token and parses
 * the newline-separated JSON states the session sends. RecordingListener stands in for a network
 * printer, and its received jobs are compared against the hardware's drawer-kick bytes. SetUp
 * seeds a cashier, two products and an open shift before every test.
 */
#include "checkout_session_fixture.h"

#include "core/database/collect_stream.h"
#include "core/domain/errors.h"
#include "support/printer_peers.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QTcpSocket>

namespace quillo::test {
namespace {

using namespace std::chrono_literals;

// Stands in for a started display process: nothing actually runs, kill does nothing and the
// process id is zero.
class FakeDisplayProcess final : public CustomerDisplayProcess {
public:
    void kill() override {}
    qint64 processId() const override { return 0; }
};

// The token of the display launched last, which a display peer presents.
QByteArray launchedToken;

// Saves the token for the next DisplayPeer. A peer must therefore be built after the launch it
// belongs to, or it presents a stale token.
QCoro::Task<std::unique_ptr<CustomerDisplayProcess>> launchFakeDisplay(quint16, QByteArray token) {
    launchedToken = std::move(token);
    co_return std::make_unique<FakeDisplayProcess>();
}

// The display process fails to start while `*refuse` holds.
QCoro::Task<std::unique_ptr<CustomerDisplayProcess>> launchOrRefuse(const bool* refuse,
                                                                    quint16 port,
                                                                    QByteArray token) {
    // The exception leaves through the task. The session reports its text after "Customer display
    // did not open: ", as the retry test expects.
    if (*refuse) throw StateError(QStringLiteral("Process failed to start: denied"));
    auto launching = launchFakeDisplay(port, std::move(token));
    co_return co_await launching;
}

// A customer display as the host sees it: a loopback connection that collects the states sent.
class DisplayPeer {
public:
    explicit DisplayPeer(quint16 port) {
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        pumpUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
        // The token followed by a newline is the first line the peer sends; it is how the host
        // accepts this connection as the launched display.
        socket_.write(launchedToken + '\n');
    }
    // received_ is never trimmed. Each call re-parses every complete line from the start and
    // returns the whole history. The piece after the last newline is dropped: it is either empty
    // or an incomplete line, which stays in received_ until the rest arrives.
    std::vector<CustomerDisplayState> states() {
        received_ += socket_.readAll();
        QList<QByteArray> lines = received_.split('\n');
        lines.removeLast();
        std::vector<CustomerDisplayState> out;
        for (const QByteArray& line : lines)
            out.push_back(
                CustomerDisplayState::fromJson(nlohmann::json::parse(line.toStdString())));
        return out;
    }
    // The count is cumulative: it waits until at least count states have arrived since the
    // connection opened.
    std::vector<CustomerDisplayState> awaitStates(std::size_t count) {
        pumpUntil([&] { return states().size() >= count; });
        return states();
    }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

class CheckoutSaleTest : public CheckoutSessionFixture {
protected:
    void SetUp() override {
        cashier =
            addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
        // Prices are in kobo, so rice is 500'000 and oil 250'000, with 10 units of stock each.
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil"), 250'000, 10);
        addOpenShift(QStringLiteral("shift-1"), cashier);
        // Receipts and drawer kicks from the session go through this hardware object.
        ports.printer = &hardware;
    }

    // A printer on 127.0.0.1 that opens the drawer on cash; receipts print by themselves or not.
    void usePrinter(quint16 port, bool autoPrint) {
        // Both the stored config and the hardware are set. The config decides whether receipts
        // print automatically, and the hardware is where jobs are actually sent.
        saveConfig([&](StoreConfig& config) {
            config.autoPrintReceipt = autoPrint;
            config.printer = PrinterSettings(PrinterConnection::network, QString(),
                                             QStringLiteral("127.0.0.1"), port);
        });
        hardware.apply(PrinterSettings(PrinterConnection::network, QString(),
                                       QStringLiteral("127.0.0.1"), port));
    }

    CheckoutSession& startSelling() {
        startSignedIn(cashier);
        awaitOpenShift(QStringLiteral("shift-1"));
        return *session;
    }

    // Sells one unit and expects the amber after-sale warning: exactly `warning`, or `warning`
    // followed by the printer's own reason.
    void expectStoredSaleWarning(const QString& warning, bool reasonFollows = false) {
        startSelling();
        session->add(product(QStringLiteral("rice")));
        await(session->completeSale());
        // The warning is posted after the sale completes, so the test waits for it before
        // counting.
        pumpUntil([&] { return !ports.messages.empty(); });
        ASSERT_EQ(ports.messages.size(), 1u);
        const FakeCheckoutPorts::Message& shown = ports.messages[0];
        if (reasonFollows) {
            EXPECT_TRUE(shown.text.startsWith(warning)) << shown.text.toStdString();
            EXPECT_FALSE(shown.text.mid(warning.size()).trimmed().isEmpty())
                << "no reason after the warning";
        } else {
            EXPECT_EQ(shown.text, warning);
        }
        EXPECT_EQ(shown.kind, MessageKind::Warning);
        // The sale is stored, the cart is cleared and the receipt still opens even though printing
        // failed.
        EXPECT_EQ(shown.duration, 6s);
        EXPECT_EQ(count("sales"), 1);
        EXPECT_TRUE(session->cart().empty());
        EXPECT_EQ(ports.receipts.size(), 1u);
    }

    StaffUser cashier;
    PosHardware hardware{PrinterSettings(), platform.clock};
};

TEST_F(CheckoutSaleTest, ACashSaleIsStoredPrintedWithTheDrawerKickAndOpensTheReceipt) {
    struct Case {
        const char* what;
        PaymentMethod method;
        bool kick;
    };
    // A kick is expected whenever some part of the tender is cash, so a split with a cash part
    // kicks and card alone does not.
    const Case cases[] = {
        {"cash", PaymentMethod::cash, true},
        {"card", PaymentMethod::card, false},
        {"split with a cash part", PaymentMethod::split, true},
    };
    RecordingListener printer;
    usePrinter(printer.port(), true);
    startSelling();
    // Every split pays 100'000 in cash and the rest by card. A due of 750'000 thus becomes 100'000
    // cash and 650'000 card.
    ports.split = [](qint64 due) {
        return std::optional(std::vector<PaymentLine>{{PaymentMethod::cash, 100'000, {}},
                                                      {PaymentMethod::card, due - 100'000, {}}});
    };
    int sold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->add(product(QStringLiteral("rice")));
        session->add(product(QStringLiteral("oil")));
        session->setPaymentMethod(c.method);
        const qint64 due = session->amountDueKobo();
        await(session->completeSale());
        ++sold;

        // On failure, the shown messages are printed to explain why no sale was stored.
        ASSERT_EQ(count("sales"), sold) << ports.messageTexts().join('\n').toStdString();
        // The newest sale is the one with the highest rowid.
        const Sale sale = store.sync(
            [](Conn& c) { return c.single<Sale>(QStringLiteral("ORDER BY rowid DESC LIMIT 1")); });
        EXPECT_EQ(sale.paymentMethod, c.method.name());
        EXPECT_EQ(sale.totalKobo, due);
        EXPECT_EQ(sale.shiftId, QStringLiteral("shift-1"));

        // The receipt and the kick travel in one job.
        const QList<QByteArray> jobs = printer.awaitJobs(sold);
        ASSERT_EQ(jobs.size(), sold);
        // The kick bytes must be inside the same job as the receipt, not sent as a separate job.
        EXPECT_EQ(jobs.last().contains(hardware.drawerKick()), c.kick);
        EXPECT_TRUE(jobs.last().contains(sale.receiptNumber.toLatin1()));

        EXPECT_TRUE(session->cart().empty());
        // After each sale the tender resets to cash with no split, so the next case starts clean.
        EXPECT_EQ(session->paymentMethod(), PaymentMethod::cash);
        EXPECT_FALSE(session->splitPayments());
        EXPECT_FALSE(session->isProcessing());
        ASSERT_EQ(ports.receipts.size(), std::size_t(sold));
        EXPECT_EQ(ports.receipts.back().saleId, sale.id);
        EXPECT_EQ(ports.receipts.back().shiftId, QStringLiteral("shift-1"));
        EXPECT_EQ(ports.receipts.back().cashierName, QStringLiteral("Ada Obi"));
        EXPECT_FALSE(ports.receipts.back().allowReturns);
    }
    // Only the split case asks for split lines, so the prompt ran exactly once.
    EXPECT_EQ(ports.splitTotals.size(), 1u);
    EXPECT_TRUE(ports.messages.empty()) << ports.messageTexts().join('\n').toStdString();
    expectNoDanglingReferences(store.db());
}

TEST_F(CheckoutSaleTest, WithoutAutomaticReceiptsACashSaleSendsTheKickAlone) {
    RecordingListener printer;
    usePrinter(printer.port(), false);
    startSelling();
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    // With automatic receipts off, a cash sale still opens the drawer: the only job is the kick
    // bytes.
    EXPECT_EQ(printer.awaitJobs(1), QList<QByteArray>{hardware.drawerKick()});
}

TEST_F(CheckoutSaleTest, AutomaticReceiptsWithoutAPrinterWarnButTheSaleStaysStored) {
    // Auto-print is on, but the hardware keeps its default settings, so there is no printer to
    // send to.
    saveConfig([](StoreConfig& config) { config.autoPrintReceipt = true; });
    expectStoredSaleWarning(
        QStringLiteral("Sale saved, but the receipt did not print: No receipt "
                       "printer is configured for this terminal."));
}

TEST_F(CheckoutSaleTest, AFailingPrinterWarnsButTheSaleStaysStored) {
    // A closed port makes the connection fail, and the printer's reason is appended after the
    // fixed warning text.
    usePrinter(closedPort(), true);
    expectStoredSaleWarning(QStringLiteral("Sale saved, but the receipt did not print: "), true);
}

TEST_F(CheckoutSaleTest, AFailedSaleKeepsCartCustomerTenderAndSplit) {
    startSelling();
    const Customer customer = addCustomer(QStringLiteral("chidi"), QStringLiteral("Chidi Okafor"));
    session->setCustomer(customer);
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("rice")));
    session->setPaymentMethod(PaymentMethod::split);
    ports.split = [](qint64 due) {
        return std::optional(std::vector<PaymentLine>{{PaymentMethod::transfer, due, {}}});
    };
    // The stock went elsewhere meanwhile.
    changeStock(QStringLiteral("rice"), -9);
    const std::vector<CheckoutLine> cart = session->cart();

    await(session->completeSale());
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(ports.messages[0].text.isEmpty());
    // The shown text must not be a raw "Bad state" error.
    EXPECT_FALSE(ports.messages[0].text.startsWith(QStringLiteral("Bad state")))
        << ports.messages[0].text.toStdString();
    EXPECT_EQ(count("sales"), 0);
    // A failed sale leaves the cart, customer, tender and split exactly as they were before
    // charging.
    EXPECT_EQ(session->cart(), cart);
    EXPECT_EQ(session->customer()->id, customer.id);
    EXPECT_EQ(session->paymentMethod(), PaymentMethod::split);
    ASSERT_TRUE(session->splitPayments());
    EXPECT_EQ(session->splitPayments()->at(0).method, PaymentMethod::transfer);
    EXPECT_FALSE(session->isProcessing());
    EXPECT_TRUE(ports.receipts.empty());
}

TEST_F(CheckoutSaleTest, ChargingNeedsAnOpenShiftAndACustomerForCredit) {
    // With every shift deleted, the session starts with none, and its first frame prompts for one.
    store.sync([](Conn& c) { c.execute(QStringLiteral("DELETE FROM register_shifts")); });
    startSignedIn(cashier);
    ASSERT_EQ(ports.shiftPrompts.size(), 1u) << "the first frame asked";
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    EXPECT_EQ(ports.shiftPrompts.size(), 2u) << "charging asks again";
    EXPECT_EQ(ports.messageTexts(),
              QStringList{"Please open a register shift with float before checkout."});
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Warning);

    addOpenShift(QStringLiteral("shift-2"), cashier);
    awaitOpenShift(QStringLiteral("shift-2"));
    // The rice added earlier is still in the cart, since the failed charge kept it. Credit now
    // fails only because no customer is attached.
    session->setPaymentMethod(PaymentMethod::credit);
    await(session->completeSale());
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("Please attach a registered customer account for credit purchases."));
    EXPECT_EQ(ports.messages.back().kind, MessageKind::Error);
    EXPECT_EQ(count("sales"), 0);
}

TEST_F(CheckoutSaleTest, ReprintingLooksOnlyAtTheOpenShift) {
    RecordingListener printer;
    usePrinter(printer.port(), false);
    startSelling();
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    printer.awaitJobs(1);

    // The next shift has no sale yet, though an older one has.
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("UPDATE register_shifts SET status = 'CLOSED'")); });
    addOpenShift(QStringLiteral("shift-2"), cashier);
    awaitOpenShift(QStringLiteral("shift-2"));
    await(session->reprintLastReceipt());
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("Not reprinted: No sales in this shift yet, so there is nothing to "
                             "reprint."));
    EXPECT_EQ(ports.messages.back().kind, MessageKind::Error);

    session->add(product(QStringLiteral("oil")));
    await(session->completeSale());
    const Sale latest = store.sync(
        [](Conn& c) { return c.single<Sale>(QStringLiteral("WHERE \"shift_id\" = 'shift-2'")); });
    await(session->reprintLastReceipt());
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("Reprinted receipt %1.").arg(latest.receiptNumber));
    EXPECT_EQ(ports.messages.back().kind, MessageKind::Success);
    // The three jobs are the first sale's kick, the second sale's kick and the reprint, since
    // auto-print is off.
    const QList<QByteArray> jobs = printer.awaitJobs(3);
    EXPECT_TRUE(jobs.last().contains(latest.receiptNumber.toLatin1()));
    // Across both reprint attempts, exactly one access event matching "reprint" is recorded.
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral(
            "SELECT count(*) FROM staff_access_events WHERE action LIKE '%reprint%'"));
    }),
              1);
}

TEST_F(CheckoutSaleTest, TheDisplayShowsIdleThenTheSaleThenThanksThenIdle) {
    displayLauncher = [](quint16 port, QByteArray token) {
        return launchFakeDisplay(port, std::move(token));
    };
    RecordingListener printer;
    usePrinter(printer.port(), false);
    saveConfig([](StoreConfig& config) { config.storeName = QStringLiteral("Mama Put Foods"); });
    startSelling();
    await(session->toggleCustomerDisplay());
    ASSERT_TRUE(session->customerDisplay().isRunning());
    DisplayPeer display(*session->customerDisplay().port());
    // Waiting until the display is counted ensures the peer is registered before the sale starts
    // sending states.
    pumpUntil([&] { return session->customerDisplay().displayCount() == 1; });

    // The stored name has extra spaces; the display shows only "Ada", as checked below.
    session->setCustomer(addCustomer(QStringLiteral("ada-c"), QStringLiteral("  Ada   Obi ")));
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    const std::vector<CustomerDisplayState> before = display.awaitStates(4);
    // Advancing the fake timers by six seconds ends the thanks screen, and the display returns to
    // idle.
    platform.timers->advance(6s);
    const std::vector<CustomerDisplayState> states = display.awaitStates(before.size() + 1);

    std::vector<CustomerDisplayMode> modes;
    // Consecutive states with the same mode collapse into one, so only the order of mode changes
    // is compared.
    for (const CustomerDisplayState& s : states)
        if (modes.empty() || modes.back() != s.mode) modes.push_back(s.mode);
    EXPECT_EQ(modes, (std::vector{CustomerDisplayMode::idle, CustomerDisplayMode::sale,
                                  CustomerDisplayMode::thanks, CustomerDisplayMode::idle}));
    EXPECT_EQ(states.front().storeName, QStringLiteral("Mama Put Foods"));
    const auto sale = std::find_if(states.begin(), states.end(), [](const auto& s) {
        // Adding rice twice gives a single line with quantity 2, and the total 1'000'000 is 2 ×
        // 500'000.
        return s.mode == CustomerDisplayMode::sale && s.lines.size() == 1 &&
               s.lines[0].quantity == 2;
    });
    ASSERT_NE(sale, states.end());
    EXPECT_EQ(sale->customerName, QStringLiteral("Ada"));
    EXPECT_EQ(sale->lines[0].name, QStringLiteral("Rice 5kg"));
    EXPECT_EQ(sale->vatRatePercent, 7.5);
    EXPECT_EQ(sale->totalKobo, 1'000'000);
    EXPECT_EQ(states.back().mode, CustomerDisplayMode::idle);
    EXPECT_TRUE(states.back().lines.empty());
}

TEST_F(CheckoutSaleTest, ADisplayThatDidNotOpenOffersToTryAgain) {
    bool refuse = true;
    displayLauncher = [&refuse](quint16 port, QByteArray token) {
        return launchOrRefuse(&refuse, port, std::move(token));
    };
    startSelling();
    await(session->toggleCustomerDisplay());
    EXPECT_FALSE(session->customerDisplay().isRunning());
    ASSERT_FALSE(ports.messages.empty());
    const FakeCheckoutPorts::Message failure = ports.messages.back();
    EXPECT_EQ(failure.text,
              QStringLiteral("Customer display did not open: Process failed to start: denied"));
    EXPECT_EQ(failure.kind, MessageKind::Error);
    EXPECT_EQ(failure.actionLabel, QStringLiteral("Try again"));
    ASSERT_TRUE(failure.action);

    refuse = false;
    // Running the failure's action retries the launch, which now succeeds because refuse is false.
    failure.action();
    pumpUntil([&] { return session->customerDisplay().isRunning(); });
    DisplayPeer display(*session->customerDisplay().port());
    EXPECT_EQ(display.awaitStates(1).front().mode, CustomerDisplayMode::idle);
    // Pressed again once the display runs, it leaves it running.
    failure.action();
    EXPECT_TRUE(session->customerDisplay().isRunning());
}

// Two ₦1.50 lines with 7.5 % VAT included: 10 kobo each stored, 21 for the whole cart at once.
// The display shows the stored 20, as the receipt does.
TEST_F(CheckoutSaleTest, TheDisplayAndTheStoredSaleCarryTheSameVat) {
    displayLauncher = [](quint16 port, QByteArray token) {
        return launchFakeDisplay(port, std::move(token));
    };
    addProduct(QStringLiteral("gum"), QStringLiteral("Gum"), 150, 10);
    addProduct(QStringLiteral("mint"), QStringLiteral("Mint"), 150, 10);
    startSelling();
    await(session->toggleCustomerDisplay());
    DisplayPeer display(*session->customerDisplay().port());
    pumpUntil([&] { return session->customerDisplay().displayCount() == 1; });
    session->add(product(QStringLiteral("gum")));
    session->add(product(QStringLiteral("mint")));
    // Evaluating the whole cart at once does not give 20, so the 20 checked below must come from
    // per-line amounts.
    ASSERT_NE(session->evaluateCart().vatKobo, 20);
    const std::vector<CustomerDisplayState> states = display.awaitStates(3);
    EXPECT_EQ(states.back().mode, CustomerDisplayMode::sale);
    EXPECT_EQ(states.back().vatKobo, 20);
    // The total is 300, two lines of 150.
    EXPECT_EQ(states.back().totalKobo, 300);

    await(session->completeSale());
    const Sale sale = store.sync(
        [](Conn& c) { return c.single<Sale>(QStringLiteral("ORDER BY rowid DESC LIMIT 1")); });
    EXPECT_EQ(sale.vatKobo, 20);
}

TEST_F(CheckoutSaleTest, ALoyaltyWriteThatFailsAfterTheSaleWarns) {
    startSelling();
    Customer customer = addCustomer(QStringLiteral("bola"), QStringLiteral("Bola Ade"));
    // The local copy and the stored row both start at 100 points, so attaching the customer and
    // redeeming 100 is valid at that moment.
    customer.loyaltyPoints = 100;
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("UPDATE customers SET loyalty_points = 100")); });
    session->setCustomer(customer);
    session->setPointsToRedeem(100);
    session->add(product(QStringLiteral("rice")));
    // The points went on another till meanwhile; the redemption can no longer be recorded.
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("UPDATE customers SET loyalty_points = 0")); });
    ports.approvalAnswer = true;  // the redeemed points are a discount

    await(session->completeSale());
    // The sale itself is still stored, and the loyalty failure only adds a warning.
    EXPECT_EQ(count("sales"), 1);
    pumpUntil([&] { return !ports.messages.empty(); });
    EXPECT_TRUE(ports.messages[0].text.startsWith(
        QStringLiteral("Sale saved, but the loyalty points were not recorded: ")))
        << ports.messages[0].text.toStdString();
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(ports.messages[0].duration, 6s);
}

TEST_F(CheckoutSaleTest, ASavedConfigurationResetsTheTaxInclusiveChoice) {
    const StaffUser manager =
        addStaff(QStringLiteral("mo"), QStringLiteral("Mo Bello"), QStringLiteral("manager"));
    startSignedIn(manager);
    // Tax-inclusive is switched off on the session only, not in the saved config.
    session->setTaxInclusive(false);
    StoreConfig config = *session->config();
    config.storeName = QStringLiteral("Corner Shop");
    await(settings.saveConfig(config));
    // The session picks up the saved config asynchronously, so the test waits for the new name
    // before checking the tax choice.
    pumpUntil([&] { return session->config()->storeName == QStringLiteral("Corner Shop"); });
    EXPECT_TRUE(session->taxInclusive());
}

TEST_F(CheckoutSaleTest, TheDisplayGetsNothingWhileOffAndTheNextSaleEndsTheThanks) {
    displayLauncher = [](quint16 port, QByteArray token) {
        return launchFakeDisplay(port, std::move(token));
    };
    startSelling();
    session->add(product(QStringLiteral("oil")));
    // The display port exists only while the display is on. The sale below is therefore sent to no
    // one.
    EXPECT_FALSE(session->customerDisplay().port()) << "no listener while the display is off";
    await(session->completeSale());

    await(session->toggleCustomerDisplay());
    DisplayPeer display(*session->customerDisplay().port());
    pumpUntil([&] { return session->customerDisplay().displayCount() == 1; });
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    // The peer sees three states: idle, the rice sale, then thanks.
    ASSERT_EQ(display.awaitStates(3).back().mode, CustomerDisplayMode::thanks);
    ASSERT_TRUE(session->customerDisplay().showingThanks());
    session->add(product(QStringLiteral("oil")));
    // Adding oil while thanks is showing ends it at once and sends a sale state, without waiting
    // for the timer.
    const std::vector<CustomerDisplayState> states = display.awaitStates(4);
    EXPECT_EQ(states.back().mode, CustomerDisplayMode::sale);
    EXPECT_EQ(states.back().lines[0].name, QStringLiteral("Palm Oil"));
    EXPECT_FALSE(session->customerDisplay().showingThanks());
}

// Each sale starts a sync run without waiting for it, so that its event leaves as soon as it can.
TEST_F(CheckoutSaleTest, EachSaleStartsASyncRun) {
    startSelling();
    // Every status snapshot from the sync service is collected from this point on.
    CollectStream<SyncStatusSnapshot> status(sync.watchSyncStatus());
    // Draining posted events first lets earlier emissions land, so the baseline count includes
    // them.
    drainPostedEvents();
    // A run is counted by snapshots that have both the syncing flag and the syncing status.
    const auto runs = [&] {
        return std::count_if(status.values().begin(), status.values().end(),
                             [](const SyncStatusSnapshot& s) {
                                 return s.isSyncing && s.status == SyncConnectionStatus::syncing;
                             });
    };
    const auto before = runs();
    for (int sold = 1; sold <= 2; ++sold) {
        SCOPED_TRACE(sold);
        session->add(product(QStringLiteral("rice")));
        await(session->completeSale());
        // The test waits both for the new run and for sync to finish. The next sale then starts
        // its own run instead of joining one still going.
        pumpUntil([&] { return runs() == before + sold && !sync.isRunning(); });
        EXPECT_EQ(runs(), before + sold);
    }
    EXPECT_EQ(count("sales"), 2);
}

}  // namespace
}  // namespace quillo::test
