/*
 * Tests for the checkout session: sign-in and shift opening, approvals, permission and maintenance
 * guards, catalogue and shift reads that fail, the cart, the idle lock and backup warnings. Each
 * test starts the session through the fixture (start, startSignedIn or startUnsettled). Before the
 * call that uses them, it queues answers in the fake ports (signInAnswers, approvalAnswer,
 * onOpenShift, pendingSplit). It then checks what the ports recorded (signIns, approvals,
 * messages) and the rows in the store. Virtual time from platform.timers drives the idle lock and
 * read retries, and pumpUntil and drainPostedEvents let queued work finish before each check.
 */
#include "checkout_session_fixture.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "support/fail_on_error.h"
#include "support/log_capture.h"
#include "support/printer_peers.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace quillo::test {
namespace {

using namespace std::chrono_literals;

// The refusal as staff read it.
template <typename T>
QString failureOf(QCoro::Task<T> task) {
    // Awaits the task to its end. Any std::exception becomes the staff-facing text from
    // staffTextOf, and a task that finishes gives the marker "(passed)", so a success and each
    // refusal compare as one string in the case tables. Exceptions not derived from std::exception
    // are not caught here.
    try {
        await(std::move(task));
    } catch (const std::exception& error) {
        return staffTextOf(error);
    }
    return QStringLiteral("(passed)");
}

// Every test gets three staff members with the cashier, supervisor and inventory roles, and two
// products with a stock of 10 each.
class CheckoutSessionTest : public CheckoutSessionFixture {
protected:
    // Runs before each test and only writes to the store. The session is not started here, so each
    // test picks how it starts.
    void SetUp() override {
        cashier =
            addStaff(QStringLiteral("ada"), QStringLiteral("Ada Obi"), QStringLiteral("cashier"));
        supervisor = addStaff(QStringLiteral("sam"), QStringLiteral("Sam Eze"),
                              QStringLiteral("supervisor"));
        clerk =
            addStaff(QStringLiteral("ike"), QStringLiteral("Ike Uzo"), QStringLiteral("inventory"));
        addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
        addProduct(QStringLiteral("oil"), QStringLiteral("Palm Oil"), 250'000, 10);
    }

    // The members returned by addStaff, used both as queued sign-in answers and for comparing ids.
    StaffUser cashier;
    StaffUser supervisor;
    StaffUser clerk;
};

// start() does not sign in, so the cashier's answer is queued before initAuthAndShift reads it.
TEST_F(CheckoutSessionTest, FirstFrameSeedsTheStoreSignsInAndPromptsForAShift) {
    start();
    ports.signInAnswers.push_back(cashier);
    // Stub for the open-shift prompt: it writes the shift row and reads it back from the store, so
    // activeShift must match what was stored.
    ports.onOpenShift = [&](const StaffUser& staff) {
        addOpenShift(QStringLiteral("shift-1"), staff);
        return std::optional(store.sync([](Conn& c) {
            return c.single<RegisterShift>(QStringLiteral("WHERE \"id\" = ?"),
                                           {QStringLiteral("shift-1")});
        }));
    };
    await(session->initAuthAndShift());

    ASSERT_EQ(ports.signIns.size(), 1u);
    EXPECT_EQ(ports.signIns[0].title, QStringLiteral("Staff Sign-in"));
    EXPECT_EQ(ports.signIns[0].prompt,
              QStringLiteral("Enter your 4-digit PIN. First launch: 9536 (manager) or 7381 "
                             "(cashier); you will be asked to choose your own."));
    EXPECT_EQ(session->currentStaff()->id, cashier.id);
    ASSERT_EQ(ports.shiftPrompts.size(), 1u);
    EXPECT_EQ(ports.shiftPrompts[0].id, cashier.id);
    EXPECT_EQ(session->activeShift()->id, QStringLiteral("shift-1"));
    // At least one category row shows that the first frame seeded the store.
    EXPECT_GE(count("categories"), 1);
}

// The inventory role lacks the register permission, so no shift prompt is recorded.
TEST_F(CheckoutSessionTest, StaffWithoutTheRegisterPermissionAreNeverAskedToOpenAShift) {
    startSignedIn(clerk);
    EXPECT_EQ(session->currentStaff()->id, clerk.id);
    EXPECT_TRUE(ports.shiftPrompts.empty());
}

// Discounted sales with the store's default of a supervisor PIN.
TEST_F(CheckoutSessionTest, ApprovalsAskForAPinOnlyWhereTheMemberMayNotPassAlone) {
    // One row per member: answer is the approver's reply, disableMeanwhile deactivates the
    // requester while the dialog is up, shown tells whether a screen can show the dialog, and
    // dialog tells whether one approval request is expected.
    struct Case {
        const char* what;
        StaffUser* member;
        bool answer;
        bool disableMeanwhile;
        bool shown;
        bool dialog;
        QString outcome;
    };
    const QString denied = QStringLiteral("Approval denied: Discounted sales.");
    Case cases[] = {
        {"cashier approved by a supervisor", &cashier, true, false, true, true, "(passed)"},
        {"cashier refused", &cashier, false, false, true, true, denied},
        {"cashier disabled while the dialog was up", &cashier, true, true, true, true,
         "This staff account is disabled."},
        {"supervisor passes alone", &supervisor, false, false, true, false, "(passed)"},
        {"inventory clerk lacks the permission", &clerk, false, false, true, true, denied},
        {"screen gone", &cashier, true, false, false, false, "Approval unavailable."},
    };
    startSignedIn(cashier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Re-enables the cashier at the top of each pass, because the disabled case leaves the
        // cashier inactive and later cases sign in as the cashier again.
        setActive(cashier.id, true);
        ports.signInAnswers.push_back(*c.member);
        await(session->switchStaff());
        // Clears the requests left by the previous case, so the size check below counts only this
        // case's request.
        ports.approvals.clear();
        ports.approvalAnswer = c.answer;
        // Captures c by reference, which stays valid because the guard is awaited within this
        // pass.
        ports.whileApproving = [&] {
            if (c.disableMeanwhile) setActive(c.member->id, false);
        };
        ports.shown = c.shown;
        // A supervisor passes with no dialog. The clerk still gets a dialog, and with a false
        // answer the approval is denied. With no screen there is no dialog and the guard refuses
        // with its own text.
        EXPECT_EQ(failureOf(repositories.checkout.discountGuard()), c.outcome);
        // Restored at once, so the following switchStaff runs with a screen present.
        ports.shown = true;
        ASSERT_EQ(ports.approvals.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            // The request names the discounts permission and the member who is signed in, not the
            // approver.
            EXPECT_EQ(ports.approvals[0].permission, StaffPermission::discounts);
            EXPECT_EQ(ports.approvals[0].requesterId, c.member->id);
        }
    }
}

// The clerk may not sell but may edit products, so the same member gets different answers from
// different guards.
TEST_F(CheckoutSessionTest, GuardsRefuseWithTheirOwnTexts) {
    startSignedIn(clerk);
    CheckoutCommand sale;
    sale.lines = {CheckoutLine{product(QStringLiteral("rice")), 1}};
    EXPECT_EQ(failureOf(repositories.checkout.completeSale(sale)),
              QStringLiteral("Access denied: Complete sales. Ask an administrator to "
                             "update your permissions."));
    // The product edit passes, which shows that the clerk holds the catalogue permission.
    EXPECT_EQ(failureOf(repositories.products.setActive(QStringLiteral("rice"), false)),
              QStringLiteral("(passed)"));
    // A reprint hands out a copy of a sale: it takes the permission to sell.
    await(session->reprintLastReceipt());
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("Not reprinted: Access denied: Complete sales. Ask an administrator "
                             "to update your permissions."));

    // With maintenance begun, the permitted product edit is refused with the wait text.
    maintenance.begin();
    EXPECT_EQ(failureOf(repositories.products.setActive(QStringLiteral("rice"), true)),
              QStringLiteral("Store data is locked for backup/restore. Please wait."));
    // After finish(true) the lock is still reported, now asking for a restart instead of a wait.
    maintenance.finish(true);
    // Returns check the lock too: a return written now would be lost at the restart.
    EXPECT_EQ(failureOf(repositories.returns.accessGuard()),
              QStringLiteral("Store data is locked for backup/restore. Restart the app."));
    // None of the refusals above wrote a sale.
    EXPECT_EQ(count("sales"), 0);
}

// A run of the sync and the sample products are asked for by staff: the till's guards hold them
// like any other write, with the maintenance lock first.
TEST_F(CheckoutSessionTest, TheManualSyncAndTheSampleSeedingPassTheGuards) {
    // Each case signs in one member. locked begins maintenance around that case only, and sync and
    // seeding are the expected outcomes of the two guards.
    struct Case {
        const char* what;
        StaffUser* member;
        bool locked;
        QString sync;
        QString seeding;
    };
    const QString passed = QStringLiteral("(passed)");
    const QString noSync = QStringLiteral(
        "Access denied: Cloud sync monitor. Ask an administrator to update your "
        "permissions.");
    const QString noCatalogue = QStringLiteral(
        "Access denied: Product catalogue. Ask an administrator to update your "
        "permissions.");
    const QString locked = QStringLiteral("Store data is locked for backup/restore. Please wait.");
    // The manager exists only in this test, added after SetUp.
    StaffUser manager =
        addStaff(QStringLiteral("mo"), QStringLiteral("Mo Bello"), QStringLiteral("manager"));
    Case cases[] = {
        {"cashier", &cashier, false, noSync, noCatalogue},
        {"inventory clerk", &clerk, false, noSync, passed},
        {"manager", &manager, false, passed, passed},
        {"manager during a backup", &manager, true, locked, locked},
    };
    startSignedIn(cashier);
    // The product count before any seeding, so a refused seeding can be shown to have written no
    // rows.
    const qint64 products = count("products");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ports.signInAnswers.push_back(*c.member);
        await(session->switchStaff());
        // Begun after the switch, so only the guards under test meet the lock, and finished at the
        // end of the pass so the next case starts unlocked.
        if (c.locked) maintenance.begin();
        EXPECT_EQ(failureOf(sync.enforceAccess()), c.sync);
        // A refused seeding writes nothing; an allowed one is left to the catalogue's own tests.
        if (c.seeding == passed) {
            // An allowed seeding is checked through its guard alone, so the test writes no sample
            // products.
            EXPECT_EQ(failureOf(sampleCatalogue.enforceAccess()), passed);
        } else {
            EXPECT_EQ(failureOf(sampleCatalogue.seedSampleProducts()), c.seeding);
            EXPECT_EQ(count("products"), products);
        }
        if (c.locked) maintenance.finish(true);
    }
}

// A catalogue that cannot be read holds its failure in staff words until it is read well: when
// the live query delivers again after a write, or when staff ask for it again.
TEST_F(CheckoutSessionTest, AFailedCatalogueReadIsHeldUntilTheCatalogueIsReadAgain) {
    // Products are set aside before the session starts, so its first catalogue read fails.
    setAside(QStringLiteral("products"));
    startUnsettled();
    pumpUntil([&] { return session->catalogueFailure().has_value(); });
    // The held text is only the store's message.
    EXPECT_EQ(*session->catalogueFailure(), QStringLiteral("no such table: products"))
        << "the store's words, without the failure's kind";
    EXPECT_FALSE(session->catalogue()) << "nothing read, so nothing to sell from";

    // Putting the table back does not trigger a read by itself. The stock change is a write, and
    // it makes the live query deliver again.
    putBack(QStringLiteral("products"));
    changeStock(QStringLiteral("rice"), 1);
    pumpUntil([&] { return !session->catalogueFailure(); });
    ASSERT_TRUE(session->catalogue());
    // The two products from SetUp.
    EXPECT_EQ(session->catalogue()->size(), 2u);

    // Second route: the failure comes back the same way and is then cleared by asking again
    // instead of by a write.
    setAside(QStringLiteral("products"));
    changeStock(QStringLiteral("rice"), 1);
    pumpUntil([&] { return session->catalogueFailure().has_value(); });
    putBack(QStringLiteral("products"));
    // Drops the held failure at once and starts a new read, so for a moment neither a failure nor
    // a catalogue is held.
    session->readCatalogueAgain();
    EXPECT_FALSE(session->catalogueFailure());
    EXPECT_FALSE(session->catalogue()) << "loading again until the new read answers";
    pumpUntil([&] { return session->catalogue().has_value(); });
    EXPECT_EQ(session->catalogue()->size(), 2u);
    EXPECT_FALSE(session->catalogueFailure());
}

// Staff who find no shift in hand because it could not be read are not told to open one.
TEST_F(CheckoutSessionTest, ASaleOverAnUnreadShiftSaysTheShiftCouldNotBeRead) {
    // Only the shift table is missing, so the catalogue still loads and a product can be added.
    setAside(QStringLiteral("register_shifts"));
    startUnsettled();
    // Waits for both the shift failure and the catalogue, since add needs a product and
    // completeSale must meet the unread shift.
    pumpUntil([&] { return session->shiftUnread() && session->catalogue(); });
    session->add(product(QStringLiteral("rice")));
    await(session->completeSale());
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("The open shift could not be read, so the sale was not completed."));
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(session->cart().size(), 1u) << "the sale waits in the cart";
}

// A store slow to answer is asked once: the period and a new sale wait for the read in flight,
// and the period goes on once that read has failed too. The settings are read again by a load
// that nothing cancels, so a second read in flight there is a second failure in the log; a fresh
// listen to the promotions cancels the one before it, so theirs would never show.
TEST_F(CheckoutSessionTest, AFailedReadHasOneReadInFlightAtATime) {
    // Each source gives the table to set aside, the session's matching unread flag as a
    // member-function pointer, and the log prefix of one failed read of it.
    const struct {
        const char* table;
        bool (CheckoutSession::*unread)() const;
        QString failedRead;
    } sources[] = {
        {"store_settings", &CheckoutSession::configUnread,
         QStringLiteral("The store configuration could not be loaded:")},
        {"promotions", &CheckoutSession::promotionsUnread,
         QStringLiteral("The promotions could not be read:")},
    };
    // Lets pending store work and the replies it posts finish before the log is counted.
    const auto settleReads = [&] {
        store.sync([](Conn&) {});
        drainPostedEvents();
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.table);
        // A new capture for each source, so the counts start at zero for each table.
        LogCapture log;
        const auto reads = [&] { return log.lines().filter(source.failedRead).size(); };
        const auto unread = [&] { return (session->*source.unread)(); };
        // Set aside before the session starts, so its first read fails and logs once.
        setAside(QString::fromLatin1(source.table));
        startUnsettled();
        pumpUntil([&] { return unread() && session->catalogue(); });
        const CatalogProduct rice = product(QStringLiteral("rice"));
        EXPECT_EQ(reads(), 1);

        // The job blocks the store's worker until the semaphore is released, so every read asked
        // for meanwhile queues behind it.
        QSemaphore gate;
        QFuture<void> held = store.db().run([&gate](Conn&) { gate.acquire(); });
        // Three retry periods and a new sale while the store is held: 1 failed read before, and
        // only 2 after the release, because each request waits for the single read in flight.
        platform.timers->advance(ReadRetry::kPeriod);
        platform.timers->advance(ReadRetry::kPeriod);
        session->add(rice);
        platform.timers->advance(ReadRetry::kPeriod);
        gate.release();
        await(held);
        settleReads();
        EXPECT_EQ(reads(), 2) << "one read while the store was held";
        // The table is still missing, so the source stays unread.
        EXPECT_TRUE(unread());

        // The retry period keeps running after a failure: one more period gives a third logged
        // read.
        platform.timers->advance(ReadRetry::kPeriod);
        settleReads();
        EXPECT_EQ(reads(), 3) << "the period goes on while the read fails";

        // Deleting the session stops its retries, so the next source starts with a fresh session
        // and an empty log.
        delete session;
        session = nullptr;
        putBack(QString::fromLatin1(source.table));
    }
}

// Salt has a stock of 0.
TEST_F(CheckoutSessionTest, AddingStopsAtTheStockOnHand) {
    addProduct(QStringLiteral("salt"), QStringLiteral("Salt"), 10'000, 0);
    startSignedIn(cashier);
    const CatalogProduct salt = product(QStringLiteral("salt"));
    // At stock 0 the first add is still accepted and makes one cart line. Only the second add is
    // refused, with a 2-second warning that names the stock.
    EXPECT_TRUE(session->add(salt));
    EXPECT_FALSE(session->add(salt));
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].text,
              QStringLiteral("Cannot add more \"Salt\". Max stock (0) reached."));
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(ports.messages[0].duration, 2s);
    EXPECT_EQ(session->cart().size(), 1u);
    EXPECT_EQ(ports.clicks, 1);
}

// Three adds of rice merge into one line of quantity 3, and removing rice takes it down to 2.
TEST_F(CheckoutSessionTest, VoidsAreApprovedThenRecorded) {
    startSignedIn(cashier);
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("rice")));
    session->add(product(QStringLiteral("oil")));

    await(session->remove(QStringLiteral("rice")));
    EXPECT_EQ(session->cart()[0].quantity, 2);
    await(session->clearCart());
    EXPECT_TRUE(session->cart().empty());
    // approvals stays empty because no void needed a PIN.
    EXPECT_TRUE(ports.approvals.empty()) << "voids need no PIN unless the store asks for one";
    // Access events are written asynchronously, so the test waits until both are stored.
    pumpUntil([&] { return count("staff_access_events") == 2; });
    const auto details = store.sync(
        [](Conn& c) { return c.select<StaffAccessEvent>(QStringLiteral("ORDER BY rowid")); });
    EXPECT_EQ(details[0].action, QStringLiteral("cart.void"));
    // The clearing event marks itself as cleared and lists the lines it removed, including the oil
    // line's name.
    EXPECT_TRUE(details[1].detailsJson.contains(QStringLiteral("\"cleared\":true")))
        << details[1].detailsJson.toStdString();
    EXPECT_TRUE(details[1].detailsJson.contains(QStringLiteral("Palm Oil")));

    // A void the signed-in member may not make alone, refused by the supervisor.
    ports.signInAnswers.push_back(clerk);
    await(session->switchStaff());
    session->add(product(QStringLiteral("oil")));
    await(session->remove(QStringLiteral("oil"), true));
    EXPECT_EQ(session->cart().size(), 1u);
    EXPECT_EQ(ports.messageTexts().last(),
              QStringLiteral("Item not removed: Approval denied: Void items."));
}

TEST_F(CheckoutSessionTest, TheIdleLockWaitsForASaleBeingCompleted) {
    // Holds a cashier's sale open at the split payment step, so the session stays processing.
    auto completing = saleWaitingInSplit(cashier, QStringLiteral("rice"));
    ASSERT_TRUE(session->isProcessing());

    // Five quiet minutes while the sale is processing do not show the lock.
    platform.timers->advance(5min);
    EXPECT_EQ(ports.signIns.size(), 1u) << "only the first sign-in";
    EXPECT_FALSE(session->idleLockShowing());

    // The split answers with no payment, which ends the attempt without a sale and keeps the cart.
    ports.pendingSplit.addResult(std::nullopt);
    ports.pendingSplit.finish();
    await(std::move(completing));
    EXPECT_FALSE(session->isProcessing());
    EXPECT_EQ(session->cart().size(), 1u);
    // The timer was restarted, so the lock comes after another quiet spell.
    ports.signInAnswers.push_back(cashier);
    // The idle timer started again when processing ended, so it takes another full five minutes
    // before the lock shows, naming the member who was signed in and hiding the screen.
    platform.timers->advance(5min);
    pumpUntil([&] { return ports.signIns.size() == 2; });
    EXPECT_EQ(ports.signIns[1].title, QStringLiteral("Terminal locked"));
    EXPECT_EQ(ports.signIns[1].prompt,
              QStringLiteral("Locked after 5 min without activity. Ada Obi or another staff "
                             "member: enter your PIN."));
    EXPECT_TRUE(ports.signIns[1].hidesScreen);
}

TEST_F(CheckoutSessionTest, UnlockingAsAnotherMemberClosesEverythingAboveTheSellingScreen) {
    startSignedIn(cashier);
    // The same member first (after one empty answer, the lock shows again), then another.
    ports.signInAnswers = {std::nullopt, cashier};
    platform.timers->advance(5min);
    pumpUntil([&] { return ports.signInAnswers.empty() && !session->idleLockShowing(); });
    EXPECT_EQ(ports.closedAboveHome, 0);
    EXPECT_EQ(session->currentStaff()->id, cashier.id);

    // A different member unlocks the next lock and everything above the selling screen is closed
    // once. The four sign-ins are the first one, two for the first lock and one for the second.
    ports.signInAnswers = {supervisor};
    platform.timers->advance(5min);
    pumpUntil([&] { return session->currentStaff()->id == supervisor.id; });
    EXPECT_EQ(ports.closedAboveHome, 1);
    EXPECT_EQ(ports.signIns.size(), 4u);
}

// The activity after 4 minutes restarts the count: 8 minutes in total but only 4 since the
// activity gives no lock, and one more minute reaches 5 and shows the lock.
TEST_F(CheckoutSessionTest, ActivityPostponesTheIdleLock) {
    startSignedIn(cashier);
    platform.timers->advance(4min);
    activity.notify();
    platform.timers->advance(4min);
    EXPECT_EQ(ports.signIns.size(), 1u);
    ports.signInAnswers.push_back(cashier);
    platform.timers->advance(1min);
    pumpUntil([&] { return ports.signIns.size() == 2; });
    EXPECT_EQ(ports.signIns[1].title, QStringLiteral("Terminal locked"));
}

// The listener subscribes after the session, so by the time it hears the deactivation, the session
// has heard it too.
TEST_F(CheckoutSessionTest, DeactivatingTheSignedInMemberSignsThemOut) {
    startSignedIn(cashier);
    // A listener of the staff list that joins after the session hears each change after it.
    QObject context;
    bool deactivationHeard = false;
    Subscription staff = repositories.staff.watchStaff().listen(
        &context,
        [&](const std::vector<StaffUser>& rows) {
            for (const StaffUser& row : rows)
                if (row.id == cashier.id && !row.isActive) deactivationHeard = true;
        },
        failOnError());
    setActive(cashier.id, false);
    pumpUntil([&] { return deactivationHeard; });
    // Lets any sign-out the session posted in reply run before the check.
    drainPostedEvents();
    EXPECT_FALSE(session->currentStaff()) << "the deactivated member is still signed in";
}

TEST_F(CheckoutSessionTest, AnAutomaticBackupFailureIsAnnouncedOnce) {
    start();
    AutoBackupStatus status;
    status.lastFailureAt = platform.clock->now();
    status.lastError = QStringLiteral("Disk full");
    // The same failure time announced twice gives one message, and a failure an hour later gives a
    // second one. The first is a 10-second warning.
    session->onAutoBackupStatus(status);
    session->onAutoBackupStatus(status);
    status.lastFailureAt = status.lastFailureAt->addSecs(3600);
    session->onAutoBackupStatus(status);
    ASSERT_EQ(ports.messages.size(), 2u);
    EXPECT_EQ(ports.messages[0].text,
              QStringLiteral("Automatic backup failed: Disk full. Check Store & POS Settings → "
                             "Station & System."));
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(ports.messages[0].duration, 10s);
}

TEST_F(CheckoutSessionTest, AFailedAutomaticBackupWarnsOnce) {
    start();
    // A plain file at the backup folder's path makes the automatic backup fail.
    const QString notAFolder = QDir(store.folder()).filePath(QStringLiteral("taken"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    autoBackup.setSettings(AutoBackupSettings(true, notAFolder, 7));
    // The failed run gives no result, and its warning reaches the ports once its posted events are
    // delivered.
    EXPECT_EQ(await(autoBackup.runNow()), std::nullopt);
    drainPostedEvents();
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_TRUE(ports.messages[0].text.startsWith("Automatic backup failed: "));
    EXPECT_EQ(ports.messages[0].kind, MessageKind::Warning);

    // The settings screen's own announcement of the same status adds nothing.
    session->onAutoBackupStatus(autoBackup.status());
    EXPECT_EQ(ports.messages.size(), 1u);
}

}  // namespace
}  // namespace quillo::test
