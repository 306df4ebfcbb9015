/*
 * Tests the sync monitor at three levels. The static helpers of SyncMonitorViewModel are checked
 * alone: the chips, status cards and texts that outbox rows and sync state are shown with. The
 * view model's manual run and footer are then driven against a SyncService over a real store
 * linked to FakeCloudServer, whose replies are queued with enqueue before each run. Last,
 * SyncMonitorModal is opened in a window, worked through its named controls and photographed at
 * its usual size and at 1024 x 600. SyncMonitorStore links the store to the server, adds outbox
 * rows and starts the service, which must come after the rows because the service counts the
 * outbox as it starts.
 */
#include "features/sync/presentation/sync_monitor_modal.h"

#include "core/database/sync_outbox_store.h"
#include "core/domain/errors.h"
#include "core/platform/sodium_data_protection.h"
#include "core/sync/cloud_link_repository.h"
#include "core/sync/http_sync_client.h"
#include "core/sync/sync_service.h"
#include "core/widgets/messenger.h"
#include "fake_cloud/fake_cloud_server.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"
#include "support/widget_driver.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>

#include <algorithm>

namespace quillo::test {
namespace {

using Vm = SyncMonitorViewModel;
using Reply = FakeCloudServer::Reply;
using json = nlohmann::ordered_json;

// An outbox row with a fixed id, aggregate and recorded time; acknowledgedAt stays empty unless
// acknowledged is set.
SyncOutboxData outboxRow(QString type, qint64 attempts, bool acknowledged) {
    SyncOutboxData row;
    row.id = QStringLiteral("evt-1");
    row.eventType = std::move(type);
    row.aggregateId = QStringLiteral("agg-1");
    row.createdAt = QDateTime(QDate(2026, 1, 31), QTime(14, 5, 9));
    row.attemptCount = attempts;
    if (acknowledged) row.acknowledgedAt = QDateTime(QDate(2026, 1, 31), QTime(14, 6));
    return row;
}

TEST(SyncMonitorRows, ChipsNameTheEventAndColourItByWhatItConcerns) {
    // CUSTOMER_SALE_VOIDED is toned as a sale, not as a customer event, so the sale tone wins when
    // a name has both.
    const struct {
        const char* type;
        const char* text;
        Tone tone;
    } cases[] = {
        {"PURCHASE_ORDER_CREATED", "PURCHASE ORDER CREATED", Tone::warning},
        {"SUPPLIER_ADDED", "SUPPLIER ADDED", Tone::warning},
        {"SALE_COMPLETED", "SALE COMPLETED", Tone::accent},
        {"CUSTOMER_SALE_VOIDED", "CUSTOMER SALE VOIDED", Tone::accent},
        {"CUSTOMER_CREATED", "CUSTOMER CREATED", Tone::info},
        {"sale.created", "sale.created", Tone::muted},
        {"customer.updated", "customer.updated", Tone::muted},
        {"stock.levels", "stock.levels", Tone::muted},
    };
    // Upper-case names are shown with spaces for underscores and toned by topic; dotted lower-case
    // names are shown as they are and muted.
    for (const auto& c : cases)
        EXPECT_EQ(Vm::eventChip(QString::fromLatin1(c.type)),
                  (Vm::Chip{QString::fromLatin1(c.text), c.tone}))
            << c.type;

    // A pending row shows its attempt count, even when it is 0.
    EXPECT_EQ(Vm::deliveryChip(outboxRow("sale.created", 3, false)),
              (Vm::Chip{QStringLiteral("Pending (x3)"), Tone::warning}));
    EXPECT_EQ(Vm::deliveryChip(outboxRow("sale.created", 0, false)).text,
              QStringLiteral("Pending (x0)"));
    // Acknowledgement replaces the attempt count.
    EXPECT_EQ(Vm::deliveryChip(outboxRow("sale.created", 2, true)),
              (Vm::Chip{QStringLiteral("Acknowledged"), Tone::success}));
    // Passing a reason makes the row Set aside, whatever its attempts.
    EXPECT_EQ(Vm::deliveryChip(outboxRow("sale.created", 0, false), QStringLiteral("Unreadable")),
              (Vm::Chip{QStringLiteral("Set aside"), Tone::critical}));
    EXPECT_EQ(Vm::idText(outboxRow("sale.created", 0, false)), QStringLiteral("ID: agg-1"));
    // The recorded time is shown as yyyy-MM-dd HH:mm:ss.
    EXPECT_EQ(Vm::recordedText(outboxRow("sale.created", 0, false)),
              QStringLiteral("Recorded: 2026-01-31 14:05:09"));
}

TEST(SyncMonitorCards, ShowTheStatusPendingCountAndLocalTime) {
    using S = SyncConnectionStatus;
    const struct {
        S status;
        const char* label;
        Tone tone;
    } cases[] = {
        {S::synced, "All Synced", Tone::success}, {S::pending, "Pending", Tone::warning},
        {S::syncing, "Syncing…", Tone::accent},   {S::offline, "Offline", Tone::muted},
        {S::error, "Error", Tone::critical},      {S::notLinked, "Not Linked", Tone::muted},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vm::statusCard(c.status).label, QString::fromUtf8(c.label));
        EXPECT_EQ(Vm::statusCard(c.status).tone, c.tone) << c.label;
    }
    // One pending event is enough to turn the card from success to warning.
    EXPECT_EQ(Vm::pendingTone(0), Tone::success);
    EXPECT_EQ(Vm::pendingTone(1), Tone::warning);
    EXPECT_EQ(Vm::lastSyncedText(std::nullopt), QStringLiteral("Never"));
    const QDateTime at(QDate(2026, 1, 31), QTime(23, 7, 40), QTimeZone::utc());
    // Compared with the same instant in local form, so the test passes in any time zone.
    EXPECT_EQ(Vm::lastSyncedText(at), at.toLocalTime().toString(QStringLiteral("HH:mm")));
}

TEST(SyncMonitorCards, EventsSetAsideAreCountedWithTheirReason) {
    const auto text = [](qint64 count, std::optional<QString> reason) {
        SyncStatusSnapshot snapshot;
        snapshot.setAside = count;
        snapshot.setAsideReason = std::move(reason);
        return Vm::setAsideText(snapshot);
    };
    // None set aside gives no text; one event gives its reason after a colon, several give the
    // first one's reason.
    EXPECT_EQ(text(0, std::nullopt), QString());
    EXPECT_EQ(text(1, QStringLiteral("The event's data is not valid JSON.")),
              QStringLiteral("1 event cannot be sent and is set aside: The event's data is not "
                             "valid JSON."));
    EXPECT_EQ(text(3, QStringLiteral("The event's data is not valid JSON.")),
              QStringLiteral("3 events cannot be sent and are set aside. The first: The event's "
                             "data is not valid JSON."));
}

// A linked till over a real store, its cloud the in-process stand-in.
class SyncMonitorStore {
protected:
    // Starts the server and saves a link to it, with a device token and hardware id, through the
    // same data protection the service is later given.
    SyncMonitorStore() {
        EXPECT_TRUE(server.listen());
        CloudLinkRepository links(store.db(), protection);
        await(links.save(server.baseUrl(), QStringLiteral("dtk-secret-77"),
                         QStringLiteral("HW-TILL-07")));
    }
    ~SyncMonitorStore() {
        // The service goes first, then the events it posted are drained while the store and
        // server, destroyed only after this body, still exist.
        sync.reset();
        drainPostedEvents();
    }

    // The service counts the outbox as it starts.
    void startSync() {
        // The clock and timers come from syncTimers, which the tests also read the current time
        // from; each client is an HttpSyncClient built from the link the service hands it.
        sync = std::make_unique<SyncService>(
            store.db(), protection,
            SyncService::Dependencies{
                .ids = std::make_unique<SequenceIdGenerator>(QStringLiteral("q-")),
                .clock = syncTimers->clock(),
                .timers = syncTimers,
                .clients = [](const CloudLink& link) -> std::unique_ptr<SyncClient> {
                    // A run against a server that never answers ends at this phase timeout, as in
                    // ShowsTheQueueAndRunsBySyncNow.
                    return std::make_unique<HttpSyncClient>(
                        HttpSyncClient::Settings{.baseUrl = link.apiBaseUrl,
                                                 .deviceToken = link.deviceToken,
                                                 .hardwareId = link.hardwareId,
                                                 .appVersion = QStringLiteral("1.0.1"),
                                                 .phaseTimeout = std::chrono::milliseconds(300)});
                },
                .installedVersion = QStringLiteral("1.0.1")});
    }

    void addRow(const QString& id, const QString& type, const QString& aggregate, int minute,
                qint64 attempts, bool acknowledged) {
        // One transaction appends the event at 14:<minute>:09 with its aggregate id as payload,
        // counts its attempts and acknowledges it when asked. Minute 3 with 3 attempts, for
        // example, gives a row recorded at 14:03:09 and shown as Pending (x3).
        await(store.db().transaction([=](Conn& c) {
            SyncOutboxStore::append(c, id, type, aggregate, json{{"id", aggregate.toStdString()}},
                                    QDateTime(QDate(2026, 1, 31), QTime(14, minute, 9)));
            SyncOutboxData row = c.getById<SyncOutboxData>(id);
            for (qint64 i = 0; i < attempts; ++i) {
                SyncOutboxStore::countAttempt(c, row);
                // The row is read once, so its copy is advanced by hand after each counted
                // attempt.
                row.attemptCount += 1;
            }
            if (acknowledged)
                SyncOutboxStore::markAcknowledged(c, {id}, QDateTime::currentDateTimeUtc());
        }));
    }

    // The store is declared after the protection so that it is drained first: its live
    // queries read the link's token through the protection.
    TempFolder keys;
    SodiumDataProtection protection{keys.file(QStringLiteral("cfg/device.key"))};
    TestStore store;
    FakeCloudServer server;
    std::shared_ptr<FakeTimerFactory> syncTimers = std::make_shared<FakeTimerFactory>();
    std::unique_ptr<SyncService> sync;
};

class SyncMonitorViewModelTest : public ::testing::Test, public SyncMonitorStore {
protected:
    SyncMonitorViewModelTest() { startSync(); }
    // A fresh view model for each run; it waits for the notice, checks the model has stopped, and
    // turns no notice into a default Notice.
    Notice manualRun(Vm::AccessCheck check = allowed) {
        Vm model(*sync, std::move(check));
        std::optional<Notice> notice = await(model.syncNow());
        EXPECT_FALSE(model.isRunning());
        return notice.value_or(Notice{});
    }
    static QCoro::Task<> allow() { co_return; }
    // The co_return makes this a coroutine, so the exception travels in the returned task and is
    // raised where it is awaited, not when the check is called.
    static QCoro::Task<> refuse() {
        throw StateError(QStringLiteral("You do not have permission to sync."));
        co_return;
    }
    static inline const Vm::AccessCheck allowed = [] { return allow(); };
};

TEST_F(SyncMonitorViewModelTest, AManualRunTellsHowItWent) {
    EXPECT_EQ(manualRun(), (Notice{QStringLiteral("Cloud sync up-to-date. All records synced."),
                                   MessageKind::Success}))
        << "nothing to push, even with updates pulled";

    addRow(QStringLiteral("e-1"), QStringLiteral("sale.created"), QStringLiteral("s-1"), 1, 0,
           false);
    addRow(QStringLiteral("e-2"), QStringLiteral("sale.created"), QStringLiteral("s-2"), 2, 0,
           false);
    // Each queued reply answers one request; this one acknowledges both new events.
    server.enqueue(Reply::json(200, {{"success", true}, {"acknowledgedIds", {"e-1", "e-2"}}}));
    EXPECT_EQ(manualRun(), (Notice{QStringLiteral("Successfully synchronized 2 event(s) to cloud."),
                                   MessageKind::Success}));

    addRow(QStringLiteral("e-3"), QStringLiteral("sale.created"), QStringLiteral("s-3"), 3, 0,
           false);
    // The server's message is passed on after "Sync failed: ".
    server.enqueue(Reply::json(503, {{"success", false}, {"message", "Cloud under maintenance"}}));
    EXPECT_EQ(manualRun(),
              (Notice{QStringLiteral("Sync failed: Cloud under maintenance"), MessageKind::Error}));

    // A run started on the service and not yet awaited is still going, so the manual run is turned
    // away; it is awaited at the end so it does not outlive the test.
    QCoro::Task<SyncPushResult> timerRun = sync->syncNow();
    EXPECT_EQ(manualRun(), (Notice{QStringLiteral("Sync failed: Sync is already in progress."),
                                   MessageKind::Error}));
    await(std::move(timerRun));
}

TEST_F(SyncMonitorViewModelTest, ARefusedAccessShowsItsTextAndRunsNothing) {
    const std::size_t before = server.requests().size();
    EXPECT_EQ(
        manualRun([] { return refuse(); }),
        (Notice{QStringLiteral("You do not have permission to sync."), MessageKind::Default}));
    // Posted events are drained before the requests are counted, so a run that had been queued
    // would have shown up.
    drainPostedEvents();
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_FALSE(sync->isRunning());
}

TEST_F(SyncMonitorViewModelTest, TheFooterNamesTheLinkedAddress) {
    Vm model(*sync, allowed);
    // The footer starts as the not-linked text and changes later, so the test pumps until it does.
    pumpUntil([&] { return model.footerText() != Vm::kNotLinkedFooter; });
    EXPECT_EQ(model.footerText(), QStringLiteral("Cloud Sync Target: ") + server.baseUrl());
}

// The monitor in the till's window, at both screen sizes.
class SyncMonitorModalTest : public ScreenFixture, public SyncMonitorStore {
protected:
    // Two acknowledged rows and two pending ones, one with three attempts; the service starts
    // after them, so its first count includes them.
    SyncMonitorModalTest() {
        screen_ = new QWidget;
        showRoot(screen_);
        addRow(QStringLiteral("e-1"), QStringLiteral("sale.created"),
               QStringLiteral("01947a3c-5d2e-7f10-9a4b-6c8d2e1f0a33"), 1, 0, true);
        addRow(QStringLiteral("e-2"), QStringLiteral("CUSTOMER_CREATED"),
               QStringLiteral("cust-0042"), 2, 0, true);
        addRow(QStringLiteral("e-3"), QStringLiteral("PURCHASE_ORDER_CREATED"),
               QStringLiteral("PO-2026-0117"), 3, 3, false);
        addRow(QStringLiteral("e-4"), QStringLiteral("SALE_COMPLETED"),
               QStringLiteral("R-1769868309000"), 4, 0, false);
        startSync();
    }
    // Waits until all four rows are listed and the pending card is filled in before anything is
    // checked or photographed.
    SyncMonitorModal* open(std::function<QCoro::Task<>()> check = [] { return allow(); }) {
        SyncMonitorModal::show(screen_, *sync, std::move(check));
        auto* modal = qobject_cast<SyncMonitorModal*>(waitForDialog("syncMonitorDialog"));
        pumpUntil([&] { return modal->viewModel()->outbox()->rowCount() == 4; });
        pumpUntil([&] { return text("pendingCardValue") != QStringLiteral("0"); });
        settle();
        return modal;
    }
    QString text(const char* name) { return control<QLabel>(dialog(), name)->text(); }
    // A run is over once its notice shows and the button is enabled again.
    void pressSyncNow() {
        click(dialog(), QStringLiteral("syncNowButton"));
        pumpUntil([&] { return messenger().isShowing(); });
        pumpUntil([&] { return control<QPushButton>(dialog(), "syncNowButton")->isEnabled(); });
        settle();
    }
    static QCoro::Task<> allow() { co_return; }

    QWidget* screen_;
};

TEST_F(SyncMonitorModalTest, AnEventThatCannotBeSentIsShownSetAside) {
    // As a restored backup of an older version could bring it.
    await(store.db().transaction([](Conn& c) {
        c.insert(SyncOutboxStore::envelope(QStringLiteral("e-0"), QStringLiteral("sale.created"),
                                           QStringLiteral("s-0"), QStringLiteral(R"({"total":)"),
                                           QDateTime(QDate(2026, 1, 31), QTime(14, 0, 9))));
    }));
    // Opened directly, since open() waits for exactly four rows and this store holds five.
    SyncMonitorModal::show(screen_, *sync, [] { return allow(); });
    waitForDialog("syncMonitorDialog");
    // Hidden until a run has been made.
    EXPECT_FALSE(control<QLabel>(dialog(), "setAsideText")->isVisible());

    auto* list = control<QListView>(dialog(), "outboxList");
    // The row itself does not change in the store, so only the service's news can redraw it.
    QSignalSpy redrawn(list->model(), &QAbstractItemModel::dataChanged);
    // Acknowledges e-3 and e-4, the two pending events whose data can be read.
    server.enqueue(Reply::json(200, {{"success", true}, {"acknowledgedIds", {"e-3", "e-4"}}}));
    pressSyncNow();
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("Successfully synchronized 2 event(s) to cloud."));
    pumpUntil([&] { return control<QLabel>(dialog(), "setAsideText")->isVisible(); });
    EXPECT_EQ(text("setAsideText"),
              QStringLiteral("1 event cannot be sent and is set aside: The event's data is not "
                             "valid JSON."));
    // The set-aside event counts as neither pending nor unsynced: the status reaches All Synced
    // with 0 pending.
    pumpUntil([&] { return text("queueStatusCardValue") == QStringLiteral("All Synced"); });
    EXPECT_EQ(text("pendingCardValue"), QStringLiteral("0"));
    // Its row says so too, with the reason, rather than waiting for another try.
    QModelIndex setAside;
    QModelIndex other;
    // Sorts the rows into the set-aside one and the others; other ends as the last such row.
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex row = list->model()->index(i, 0);
        (row.data(Qt::AccessibleTextRole).toString().contains("ID: s-0") ? setAside : other) = row;
    }
    ASSERT_TRUE(setAside.isValid() && other.isValid());
    // The set-aside row's spoken text ends with its delivery chip and then the reason.
    EXPECT_EQ(setAside.data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("sale.created, ID: s-0, Recorded: 2026-01-31 14:00:09, Set aside, "
                             "The event's data is not valid JSON."));
    // Each dataChanged signal carries its top-left and bottom-right index; one of them must span
    // the set-aside row.
    EXPECT_TRUE(std::any_of(redrawn.cbegin(), redrawn.cend(), [&](const QList<QVariant>& range) {
        return range.at(0).toModelIndex().row() <= setAside.row() &&
               setAside.row() <= range.at(1).toModelIndex().row();
    })) << "a screen reader hears the row's new words";
    EXPECT_GT(list->visualRect(setAside).height(), list->visualRect(other).height())
        << "the reason has a line of its own";
    settle();
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("set_aside"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("set_aside_small"));
}

TEST_F(SyncMonitorModalTest, ShowsTheQueueAndRunsBySyncNow) {
    open();
    // From the four rows: two pending, two acknowledged, and no run yet.
    EXPECT_EQ(text("queueStatusCardValue"), QStringLiteral("Pending"));
    EXPECT_EQ(text("pendingCardValue"), QStringLiteral("2"));
    EXPECT_EQ(text("totalSyncedCardValue"), QStringLiteral("2"));
    EXPECT_EQ(text("lastSyncedCardValue"), QStringLiteral("Never"));
    auto* rows = control<QListView>(dialog(), "outboxList")->model();
    // Newest first: e-4, recorded at 14:04, heads the list. Each row's text joins the event chip,
    // id, recorded time and delivery chip.
    EXPECT_EQ(rows->index(0, 0).data().toString(),
              QStringLiteral("SALE COMPLETED, ID: R-1769868309000, Recorded: 2026-01-31 14:04:09, "
                             "Pending (x0)"));
    EXPECT_EQ(rows->index(1, 0).data().toString(),
              QStringLiteral("PURCHASE ORDER CREATED, ID: PO-2026-0117, Recorded: 2026-01-31 "
                             "14:03:09, Pending (x3)"));
    // The target label's tooltip ends with the API path.
    EXPECT_TRUE(control<QLabel>(dialog(), "syncTargetText")->toolTip().endsWith("/api/v1"));
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("pending"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("pending_small"));
    resizeWindow(1280, 720);
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("pending_small"));
    resizeWindow(1280, 720);

    // A cloud that never answers: the button runs, then the run gives up.
    server.enqueue(Reply::of(FakeCloudServer::Mode::Hang));
    // With a reply that hangs, the button turns to Syncing… and is disabled at once, before any
    // answer.
    click(dialog(), QStringLiteral("syncNowButton"));
    auto* button = control<QPushButton>(dialog(), "syncNowButton");
    EXPECT_EQ(button->text(), QStringLiteral("Syncing…"));
    EXPECT_FALSE(button->isEnabled());
    pumpUntil([&] { return text("queueStatusCardValue") == QStringLiteral("Syncing…"); });
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("running"));
    pumpUntil([&] { return messenger().isShowing(); });
    pumpUntil([&] { return button->isEnabled(); });
    settle();
    EXPECT_EQ(messenger().currentText(), QStringLiteral("Sync failed: Sync request timed out."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(button->text(), QStringLiteral("Sync Now"));
    // After the timeout the queue status reads Offline.
    pumpUntil([&] { return text("queueStatusCardValue") == QStringLiteral("Offline"); });
    settle();
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("offline"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("offline_small"));
    resizeWindow(1280, 720);

    // A 500 with a message shows that message and puts the status at Error.
    server.enqueue(Reply::json(500, {{"success", false}, {"message", "Cloud under maintenance"}}));
    pressSyncNow();
    EXPECT_EQ(messenger().currentText(), QStringLiteral("Sync failed: Cloud under maintenance"));
    pumpUntil([&] { return text("queueStatusCardValue") == QStringLiteral("Error"); });
    settle();
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("failure"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("failure_small"));
    resizeWindow(1280, 720);

    server.enqueue(Reply::json(200, {{"success", true}, {"acknowledgedIds", {"e-3", "e-4"}}}));
    pressSyncNow();
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("Successfully synchronized 2 event(s) to cloud."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    // With e-3 and e-4 acknowledged all four rows are synced, and the last-synced time comes from
    // syncTimers' clock, shown in local HH:mm.
    pumpUntil([&] { return text("queueStatusCardValue") == QStringLiteral("All Synced"); });
    EXPECT_EQ(text("pendingCardValue"), QStringLiteral("0"));
    EXPECT_EQ(text("totalSyncedCardValue"), QStringLiteral("4"));
    EXPECT_EQ(text("lastSyncedCardValue"),
              syncTimers->clock()->now().toLocalTime().toString(QStringLiteral("HH:mm")));
    settle();
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("in_sync"));
    resizeWindow(1024, 600);
    screenshot(QStringLiteral("sync_monitor"), QStringLiteral("in_sync_small"));

    click(dialog(), QStringLiteral("closeSyncMonitorButton"));
    settle();
    // Closing removes the dialog altogether.
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace quillo::test
