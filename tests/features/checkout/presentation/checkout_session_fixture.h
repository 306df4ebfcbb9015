#pragma once

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/backup_maintenance.h"
#include "core/backup/local_backup_service.h"
#include "core/hardware/pos_hardware.h"
#include "core/idle/user_activity.h"
#include "core/sync/sync_service.h"
#include "features/catalog/application/catalog_sample_data.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/loyalty/application/loyalty_service.h"
#include "features/settings/application/store_settings_repository.h"
#include "root/access_guards.h"
#include "shell/checkout_home_screen.h"
#include "shell/models/till_services.h"

#include "support/await.h"
#include "support/fake_platform.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QPromise>

#include <deque>
#include <functional>
#include <memory>

namespace quillo::test {

// The window as the session sees it: every dialog answers from a queue the test fills, and every
// message bar, page and sound is recorded.
class FakeCheckoutPorts final : public CheckoutPorts {
public:
    struct Message {
        QString text;
        MessageKind kind;
        std::chrono::milliseconds duration;
        bool ticked = false;
        QString actionLabel = {};
        std::function<void()> action = {};
    };
    struct SignInRequest {
        QString prompt;
        QString title;
        bool hidesScreen;
    };
    struct ApprovalRequest {
        StaffPermission permission;
        QString requesterId;
    };

    bool isShown() const override { return shown; }
    void showMessage(const QString& text, MessageKind kind,
                     std::chrono::milliseconds duration) override {
        messages.push_back({text, kind, duration});
    }
    void showTicked(const QString& text, std::chrono::milliseconds duration) override {
        messages.push_back({text, MessageKind::Success, duration, true});
    }
    void showAction(const QString& text, const QString& actionLabel, std::function<void()> onAction,
                    MessageKind kind) override {
        messages.push_back(
            {text, kind, std::chrono::milliseconds(0), false, actionLabel, std::move(onAction)});
    }
    void hideMessage() override { ++hiddenMessages; }
    QFuture<std::optional<StaffUser>> signIn(QString prompt, QString title,
                                             bool hidesScreen) override {
        signIns.push_back({prompt, title, hidesScreen});
        if (signInAnswers.empty()) return pendingSignIn.future();
        const std::optional<StaffUser> answer = signInAnswers.front();
        signInAnswers.pop_front();
        return QtFuture::makeReadyFuture(answer);
    }
    QFuture<bool> approve(StaffPermission permission, QString requesterId) override {
        approvals.push_back({permission, requesterId});
        if (whileApproving) whileApproving();
        return QtFuture::makeReadyFuture(approvalAnswer);
    }
    QFuture<std::optional<RegisterShift>> openShift(StaffUser staff) override {
        shiftPrompts.push_back(staff);
        if (onOpenShift) return QtFuture::makeReadyFuture(onOpenShift(staff));
        return QtFuture::makeReadyFuture(std::optional<RegisterShift>());
    }
    QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(std::optional<Customer>,
                                                                   qint64 amountDueKobo) override {
        splitTotals.push_back(amountDueKobo);
        if (!split) return pendingSplit.future();
        return QtFuture::makeReadyFuture(split(amountDueKobo));
    }
    QFuture<std::optional<CatalogProduct>> linkUnknownCode(QString code,
                                                           CatalogueRows catalogue) override {
        linkRequests.push_back({code, std::move(catalogue)});
        return QtFuture::makeReadyFuture(linkAnswer);
    }
    QFuture<void> openReceipt(ReceiptRequest request) override {
        receipts.push_back(request);
        return QtFuture::makeReadyFuture();
    }
    void closeAboveHome() override { ++closedAboveHome; }
    PosHardware* hardware() const override { return printer; }
    void click() override { ++clicks; }
    void alert() override { ++alerts; }

    QStringList messageTexts() const {
        QStringList texts;
        for (const Message& m : messages) texts << m.text;
        return texts;
    }

    bool shown = true;
    std::vector<Message> messages;
    std::deque<std::optional<StaffUser>> signInAnswers;
    QPromise<std::optional<StaffUser>> pendingSignIn;
    std::vector<SignInRequest> signIns;
    bool approvalAnswer = false;
    std::function<void()> whileApproving;
    std::vector<ApprovalRequest> approvals;
    std::function<std::optional<RegisterShift>(const StaffUser&)> onOpenShift;
    std::vector<StaffUser> shiftPrompts;
    std::function<std::optional<std::vector<PaymentLine>>(qint64)> split;
    QPromise<std::optional<std::vector<PaymentLine>>> pendingSplit;
    std::vector<qint64> splitTotals;
    std::vector<ReceiptRequest> receipts;
    int closedAboveHome = 0;
    PosHardware* printer = nullptr;
    int clicks = 0;
    int alerts = 0;
    int hiddenMessages = 0;
    struct LinkRequest {
        QString code;
        CatalogueRows catalogue;
    };
    std::vector<LinkRequest> linkRequests;
    std::optional<CatalogProduct> linkAnswer;
};

// Every service of the selling screen over a real temporary store on fake time, with the staff,
// products, shifts and customers a test adds.
class SellingStore {
public:
    SellingStore() = default;
    virtual ~SellingStore() {
        store.db().shutdown();
        drainPostedEvents();
    }
    SellingStore(const SellingStore&) = delete;
    SellingStore& operator=(const SellingStore&) = delete;

    // The session's own services, as the selling screen fills them from the record.
    CheckoutSession::Services services() { return CheckoutHomeScreen::sessionServices(till); }
    // The till's access guards, as the root installs them when the shell is built.
    void installGuards() {
        if (!guards) guards.emplace(till);
    }

    // The PIN is the id unless given.
    StaffUser addStaff(const QString& id, const QString& name, const QString& role,
                       const QString& pin = QString()) {
        const QDateTime t = platform.clock->now();
        store.sync([=](Conn& c) {
            c.insert(StaffUsersCompanion::insert(
                {.id = id,
                 .fullName = name,
                 .username = id,
                 .pinHash = StaffRepository::hashPin(pin.isEmpty() ? id : pin),
                 .role = role,
                 .createdAt = t,
                 .updatedAt = t}));
        });
        return staffRow(id);
    }
    StaffUser staffRow(const QString& id) {
        return store.sync([id](Conn& c) {
            return c.single<StaffUser>(QStringLiteral("WHERE \"id\" = ?"), {id});
        });
    }
    void setActive(const QString& staffId, bool active) {
        store.sync([=](Conn& c) {
            StaffUsersCompanion change;
            change.isActive = active;
            c.updateById(change, staffId);
        });
    }

    void addProduct(const QString& id, const QString& name, qint64 priceKobo, qint64 stock) {
        const QDateTime t = platform.clock->now();
        store.sync([=](Conn& c) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .name = name,
                                                .costPriceKobo = priceKobo / 2,
                                                .sellingPriceKobo = priceKobo,
                                                .createdAt = t,
                                                .updatedAt = t}));
            if (stock != 0) changeStock(c, id, stock, t);
        });
    }
    void setBarcode(const QString& productId, const QString& barcode) {
        store.sync([=](Conn& c) {
            ProductsCompanion change;
            change.barcode = barcode;
            c.updateById(change, productId);
        });
    }
    void changeStock(const QString& productId, qint64 delta) {
        const QDateTime t = platform.clock->now();
        store.sync([=](Conn& c) { changeStock(c, productId, delta, t); });
    }
    static void changeStock(Conn& c, const QString& productId, qint64 delta, const QDateTime& t) {
        static int movements = 0;
        c.insert(StockMovementsCompanion::insert(
            {.id = QStringLiteral("stock-%1").arg(++movements),
             .productId = productId,
             .movementType = delta > 0 ? QStringLiteral("IN") : QStringLiteral("ADJUSTMENT"),
             .quantityDelta = delta,
             .referenceType = QStringLiteral("STOCK_ADJUSTMENT"),
             .referenceId = productId,
             .occurredAt = t}));
    }
    void addOpenShift(const QString& id, const StaffUser& cashier) {
        const QDateTime t = platform.clock->now();
        store.sync([=](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = cashier.id,
                                                      .cashierName = cashier.fullName,
                                                      .openedAt = t,
                                                      .openingFloatKobo = 1'000'000}));
        });
    }
    Customer addCustomer(const QString& id, const QString& fullName) {
        const QDateTime t = platform.clock->now();
        return store.sync([=](Conn& c) {
            c.insert(CustomersCompanion::insert({.id = id,
                                                 .fullName = fullName,
                                                 .creditLimitKobo = 5'000'000,
                                                 .createdAt = t,
                                                 .updatedAt = t}));
            return c.single<Customer>(QStringLiteral("WHERE \"id\" = ?"), {id});
        });
    }

    // Stores a configuration before the session starts (nobody is signed in to pass its guard).
    void saveConfig(const std::function<void(StoreConfig&)>& edit) {
        StoreConfig config = await(settings.loadConfig());
        edit(config);
        await(settings.saveConfig(config));
    }

    // Takes a table out of the store's sight, so that every read of it fails as over a damaged
    // store, and puts it back with its rows. Neither is a write that live queries hear of.
    void setAside(const QString& table) { renameTable(table, table + QStringLiteral("_aside")); }
    void putBack(const QString& table) { renameTable(table + QStringLiteral("_aside"), table); }
    // The same in one job with a write that changes nothing, so that the live queries over the
    // table run again at once and fail, as under a till that is already selling.
    void setAsideUnderAWrite(const QString& table) {
        store.sync([=](Conn& c) {
            c.execute(QStringLiteral("UPDATE \"%1\" SET rowid = rowid").arg(table));
            c.execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_aside\"").arg(table));
        });
    }
    void renameTable(const QString& from, const QString& to) {
        store.sync([=](Conn& c) {
            c.execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(from, to));
        });
    }

    qint64 count(const char* table) {
        const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table));
        return store.sync([sql](Conn& c) { return c.queryInteger(sql); });
    }

    FakePlatform platform;
    TestStore store;
    Broadcaster<StoreConfig> configChanges;
    BackupMaintenance maintenance;
    // The same record the composition root builds, over the test store and fake platform.
    TillServices till{{
        .db = store.db(),
        .maintenance = maintenance,
        .configChanges = configChanges,
        .supportFolder = store.folder(),
        .clock = platform.clock,
        .newIds =
            [n = std::make_shared<int>(0)] {
                return std::unique_ptr<IdGenerator>(
                    std::make_unique<SequenceIdGenerator>(QStringLiteral("r%1-").arg(++*n)));
            },
        .platform = platform.services(),
        .backupStoreName = [](const nlohmann::ordered_json&) { return QString(); },
    }};
    std::optional<AccessGuards> guards;
    // Short names of the record's parts for the tests.
    TillRepositories& repositories = till.repositories;
    StoreSettingsRepository& settings = till.storeSettings;
    SyncService& sync = till.sync;
    LocalBackupService& backups = till.localBackup;
    UserActivity& activity = till.userActivity;
    AutoBackupScheduler& autoBackup = till.autoBackup;
    LoyaltyService& loyalty = till.loyalty;
    CatalogSampleData& sampleCatalogue = till.sampleCatalogue;
    CustomerDisplayHost::Launcher& displayLauncher = till.displayLauncher;
};

// A started selling session with fake ports.
class CheckoutSessionFixture : public ::testing::Test, public SellingStore {
protected:
    CheckoutSessionFixture() {
        ports.pendingSignIn.start();
        ports.pendingSplit.start();
    }
    ~CheckoutSessionFixture() override { delete session; }

    // Starts the session and lets its streams deliver their first values.
    CheckoutSession& start() {
        startUnsettled();
        pumpUntil([&] { return session->catalogue().has_value() && session->config(); });
        return *session;
    }
    // Starts the session without waiting for any of its reads: some may fail.
    CheckoutSession& startUnsettled() {
        CheckoutSession::Environment environment;
        environment.clock = platform.clock;
        environment.timers = platform.timers;
        environment.displayLauncher = displayLauncher;
        installGuards();
        session = new CheckoutSession(services(), ports, environment);
        session->start();
        return *session;
    }
    // Start-up with the first frame, signing in as the member given.
    CheckoutSession& startSignedIn(const StaffUser& member) {
        start();
        ports.signInAnswers.push_back(member);
        await(session->initAuthAndShift());
        return *session;
    }

    // The session's own entry of the product, with its stock on hand.
    CatalogProduct product(const QString& id) {
        pumpUntil([&] {
            if (!session->catalogue()) return false;
            for (const CatalogProduct& p : *session->catalogue())
                if (p.id == id) return true;
            return false;
        });
        for (const CatalogProduct& p : *session->catalogue())
            if (p.id == id) return p;
        throw std::logic_error("no such product");
    }

    void awaitOpenShift(const QString& id) {
        pumpUntil([&] { return session->activeShift() && session->activeShift()->id == id; });
    }
    // The member signed in over an open shift, one unit of the product in the cart and the sale
    // waiting in the split dialog; the task ends once the dialog answers.
    QCoro::Task<> saleWaitingInSplit(const StaffUser& member, const QString& productId) {
        addOpenShift(QStringLiteral("shift-1"), member);
        startSignedIn(member);
        awaitOpenShift(QStringLiteral("shift-1"));
        session->add(product(productId));
        session->setPaymentMethod(PaymentMethod::split);
        QCoro::Task<> completing = session->completeSale();
        pumpUntil([&] { return !ports.splitTotals.empty(); });
        return completing;
    }

    FakeCheckoutPorts ports;
    CheckoutSession* session = nullptr;
};

}  // namespace quillo::test
