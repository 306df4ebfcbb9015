/*
 * Drives TillApplication in-process inside a plain QWidget, with XDG_DATA_HOME pointed at a
 * temporary folder so each test gets a fresh support folder. The fixture's start injects an
 * exitProcess that records exit codes instead of quitting, then awaits start(). Tests then inspect
 * what start produced: a root widget tree over an open database and a held lock, or a failure
 * screen with no database. Environment hooks replace the restore step, platform timers and id
 * generators. They let tests force failed restores, advance idle time and observe shutdown order
 * when the window is deleted.
 */
#include "root/till_application.h"

#include "core/backup/restore_startup.h"
#include "core/domain/errors.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/maintenance_overlay.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/user_activity_detector.h"
#include "root/quillo_app.h"
#include "root/startup_failure_screen.h"
#include "shell/checkout_home_screen.h"

#include "support/await.h"
#include "support/fail_on_error.h"
#include "support/fake_platform.h"
#include "support/printer_peers.h"
#include "till_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// The lock's staff-facing text is compared in full, so no error-kind prefix can slip onto the
// failure screen.
const QString kLockedMessage = QStringLiteral(
    "Another QUILLO instance is using this store. Close it before reopening the app.");

QByteArray configWithNetworkPrinter(quint16 port, int keep = 7) {
    return QStringLiteral(
               "{\"storeName\":\"Mama Put Foods\",\"printer\":{\"connection\":"
               "\"network\",\"printerName\":\"\",\"host\":\"127.0.0.1\",\"port\":%1,"
               "\"openDrawerOnCash\":true,\"drawerPin\":0},\"autoBackup\":{\"enabled\":"
               "true,\"folder\":\"\",\"keep\":%2}}")
        .arg(port)
        .arg(keep)
        .toUtf8();
}

class TillApplicationTest : public ::testing::Test {
protected:
    TillApplication* start(TillApplication::Environment environment) {
        // Overrides any exitProcess in the given environment so no test can end the test run;
        // codes land in exitCodes in call order.
        environment.exitProcess = [this](int code) { exitCodes << code; };
        auto* till = new TillApplication(&window, environment);
        await(till->start());
        return till;
    }
    TillApplication* start() { return start(TillApplication::defaultEnvironment()); }

    QString folder() const { return supportFolderUnder(dataHome.path()); }
    QString fileInFolder(const QString& name) const { return QDir(folder()).filePath(name); }

    template <typename W>
    W* find(const char* name) const {
        return window.findChild<W*>(QString::fromLatin1(name));
    }

    // Member order matters. dataHome exists before scopedDataHome points XDG_DATA_HOME at it, and
    // window is destroyed before both, so widgets go while the folder and variable still exist.
    TempFolder dataHome;
    ScopedDataHome scopedDataHome{dataHome.path()};
    QWidget window;
    QList<int> exitCodes;
};

// Builds an environment whose restore step always throws FormatError with the given message, so
// start fails at that step.
TillApplication::Environment failingRestore(QString message) {
    TillApplication::Environment environment = TillApplication::defaultEnvironment();
    environment.restoreStep = [message](const QString&) -> std::optional<QString> {
        throw FormatError(message);
    };
    return environment;
}

}  // namespace

TEST_F(TillApplicationTest, AFirstStartOpensTheStoreAndShowsTheRootAroundTheHome) {
    TillApplication* till = start();

    ASSERT_NE(till->root(), nullptr);
    EXPECT_EQ(till->failureScreen(), nullptr);
    EXPECT_EQ(till->supportFolder(), folder());
    ASSERT_TRUE(till->instanceLock() && till->instanceLock()->isHeld());
    EXPECT_EQ(QFileInfo(fileInFolder(".quillo-instance.lock")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(fileInFolder("store_settings_config.json")));
    EXPECT_EQ(till->maintenance()->message(), std::nullopt);

    // Loading the configuration at start made the store and its one settings row.
    AppDatabase& db = *till->database();
    EXPECT_EQ(await(db.run([](Conn& c) {
                  return c.queryInteger(QStringLiteral("PRAGMA user_version"), {});
              })),
              18);
    // The settings row has the fixed id 'primary' and the default store name, since no
    // configuration file was written.
    const StoreSetting row = await(db.run([](Conn& c) {
        return c.single<StoreSetting>(QStringLiteral("WHERE \"id\" = ?"),
                                      {QStringLiteral("primary")});
    }));
    EXPECT_EQ(row.storeName, QStringLiteral("QUILLO Store"));

    // Without a configured printer the hardware keeps its defaults.
    EXPECT_FALSE(till->hardware()->isConfigured());

    // The home is the page navigator's root, inside the dialog host, the message bars, the
    // maintenance overlay, the activity detector and the hardware scope, in that order outwards.
    CheckoutHomeScreen* home = till->root()->home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->objectName(), QStringLiteral("checkoutHome"));
    // Walks up from the home to the host window, collecting class names innermost first, so the
    // expected list reads outwards.
    QStringList chain;
    for (QWidget* w = home->parentWidget(); w && w != &window; w = w->parentWidget())
        chain << QString::fromLatin1(w->metaObject()->className());
    EXPECT_EQ(chain,
              (QStringList{"quillo::PageNavigator", "quillo::DialogHost", "quillo::Messenger",
                           "quillo::MaintenanceOverlay", "quillo::UserActivityDetector",
                           "quillo::PosHardwareScope", "quillo::QuilloApp"}));
    // maybeOf from the home must resolve the same PosHardware the till exposes, which shows the
    // scope encloses the home.
    EXPECT_EQ(PosHardwareScope::maybeOf(home), till->hardware());
    EXPECT_EQ(till->root()->navigator()->root(), home);
    EXPECT_TRUE(till->root()->navigator()->isTopmost(home));
    EXPECT_EQ(till->root()->windowTitle(), QStringLiteral("QUILLO"));
    EXPECT_EQ(till->root()->locale(), QLocale(QLocale::English, QLocale::UnitedStates));

    // The home gets the composition root's own record, and never the store itself.
    TillServices& services = home->services();
    EXPECT_EQ(&services, till->services());
    EXPECT_EQ(&services.storeSettings, till->storeSettings());
    EXPECT_EQ(&services.localBackup.maintenance(), till->maintenance());
    // The transfers repository shares the batches repository rather than holding its own.
    EXPECT_EQ(&services.repositories.transfers.batches(), &services.repositories.batches);

    // Pointer and key events anywhere in the root reach the user activity.
    int pings = 0;
    till->userActivity()->addListener([&] { ++pings; });
    // The detector sits above the home in the chain, so one click on the home must reach the
    // listener.
    QTest::keyClick(home, Qt::Key_A);
    EXPECT_GT(pings, 0);
}

TEST_F(TillApplicationTest, KeysSwallowedWhileABackupRunsStillCountAsActivity) {
    TillApplication* till = start();
    ASSERT_NE(till->root(), nullptr);
    int pings = 0;
    till->userActivity()->addListener([&] { ++pings; });
    // With maintenance begun, the overlay swallows input to the screens beneath it. The detector
    // sits outside the overlay, so it still sees the press and the release.
    till->maintenance()->begin();
    QTest::keyClick(till->root()->home(), Qt::Key_A);
    EXPECT_EQ(pings, 2) << "a press and a release";
    till->maintenance()->finish();
}

TEST_F(TillApplicationTest, StartUpStartsTheAutomaticBackupChecks) {
    FakePlatform platform;
    TillApplication::Environment environment = TillApplication::defaultEnvironment();
    // FakePlatform supplies fake timers, so idle time passes only when the test advances it.
    environment.platform = platform.services();
    TillApplication* till = start(environment);
    ASSERT_NE(till->root(), nullptr);
    const QDir automatic(QDir(till->supportFolder()).filePath("backups/automatic"));
    const auto written = [&] { return automatic.entryList(QDir::Files).size(); };

    // 60 seconds is short of the idle threshold; a further 2 minutes, 3 in all, crosses it and a
    // backup file appears.
    platform.timers->advance(std::chrono::seconds(60));
    // Lets work posted by the timer run before the folder is counted.
    drainPostedEvents();
    EXPECT_EQ(written(), 0) << "not idle long enough yet";
    platform.timers->advance(std::chrono::minutes(2));
    // Waits for the file and for the run to end, so the count is not taken mid-write.
    pumpUntil([&] { return written() == 1 && !till->autoBackup()->isRunning(); });
    EXPECT_EQ(written(), 1);
}

TEST_F(TillApplicationTest, AConfiguredNetworkPrinterTakesTheFirstJobAfterStart) {
    RecordingListener printer;
    // Written before start, so start reads the printer port and a keep of 12 from it.
    writeFile(fileInFolder("store_settings_config.json"),
              configWithNetworkPrinter(printer.port(), 12));
    TillApplication* till = start();

    await(till->hardware()->send("first job after start"));
    EXPECT_EQ(printer.awaitJobs(1), QList<QByteArray>{"first job after start"});
    EXPECT_EQ(till->autoBackup()->settings().keep(), 12);
}

TEST_F(TillApplicationTest, SavedConfigurationsKeepThePrinterAndBackupsInStep) {
    RecordingListener counter;
    RecordingListener kitchen;
    writeFile(fileInFolder("store_settings_config.json"), configWithNetworkPrinter(counter.port()));
    TillApplication* till = start();
    PosHardware& hardware = *till->hardware();
    StoreSettingsRepository& settings = *till->storeSettings();
    // The selling screen's guard wants a signed-in member; this is about the saved file's path.
    settings.accessGuard = {};
    // Captured so the test can tell whether a save replaced the transport.
    const auto firstTransport = hardware.transport();

    int saves = 0;
    // Counts config notifications; the waits below use this count to know the till has reacted to
    // each save.
    Subscription seen = settings.watchConfig().listen(
        &window, [&](const StoreConfig&) { ++saves; }, failOnError());
    const StoreConfig loaded = await(settings.loadConfig());
    const PrinterSettings moved(PrinterConnection::network, QString(), QStringLiteral("127.0.0.1"),
                                kitchen.port());
    // Moves the printer to the kitchen listener and sets keep to 3. Both must reach the live
    // hardware and auto-backup objects.
    await(settings.saveConfig(
        loaded.copyWith({.autoBackup = AutoBackupSettings(true, {}, 3), .printer = moved})));
    pumpUntil([&] { return saves == 1; });
    EXPECT_EQ(hardware.settings().port(), kitchen.port());
    const auto secondTransport = hardware.transport();
    EXPECT_NE(secondTransport, firstTransport);
    EXPECT_EQ(till->autoBackup()->settings().keep(), 3);
    await(hardware.send("to the kitchen"));
    EXPECT_EQ(kitchen.awaitJobs(1), QList<QByteArray>{"to the kitchen"});

    // A save that changes only the store name must not rebuild the transport, and the counter
    // listener must never receive a job.
    const StoreConfig current = await(settings.loadConfig());
    await(settings.saveConfig(
        current.copyWith({.storeName = QStringLiteral("Mama Put Foods Ikeja")})));
    pumpUntil([&] { return saves == 2; });
    EXPECT_EQ(hardware.transport(), secondTransport);
    EXPECT_TRUE(counter.jobs().isEmpty());
}

TEST_F(TillApplicationTest, ASecondInstanceShowsTheLockFailureAndLeavesTheStoreAlone) {
    // Takes the lock on the same folder before start, as a running till would.
    auto otherTill = AppInstanceLock::acquire(folder());
    TillApplication* till = start();

    EXPECT_EQ(till->root(), nullptr);
    EXPECT_EQ(till->database(), nullptr);
    EXPECT_EQ(till->instanceLock(), nullptr);
    ASSERT_NE(till->failureScreen(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(fileInFolder("quillo.sqlite")));

    EXPECT_EQ(find<QLabel>("startupFailureTitle")->text(),
              QStringLiteral("Startup needs attention"));
    auto* text = find<QLabel>("startupFailureText");
    // Staff read the lock's message itself, never its kind ("Bad state: ").
    EXPECT_EQ(text->text(), kLockedMessage +
                                QStringLiteral("\n\nThe store database was not opened. Recovery "
                                               "files are retained in:\n") +
                                folder());
    // Selectable text lets staff copy the recovery folder path.
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QStringList buttons;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Close app")});

    QTest::mouseClick(find<QPushButton>("closeAppButton"), Qt::LeftButton);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_TRUE(otherTill->isHeld());
}

TEST_F(TillApplicationTest, AFailedRestoreOffersToKeepTheCurrentData) {
    // The pending restore file must exist for keeping to have something to cancel; the test later
    // checks it is gone.
    writeFile(fileInFolder("pending_restore.json"), "{}");
    TillApplication* till = start(
        failingRestore(QStringLiteral("Invalid pending restore path. No store data was changed.")));

    ASSERT_NE(till->failureScreen(), nullptr);
    EXPECT_EQ(till->database(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(fileInFolder("quillo.sqlite")));
    EXPECT_TRUE(find<QLabel>("startupFailureText")
                    ->text()
                    .startsWith(QStringLiteral("Invalid pending restore path. No "
                                               "store data was changed.\n\n")));
    QStringList buttons;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"Close app", "Keep current data and close app"}));

    // Keeping replaces the pending file with exactly one cancelled-restore-*.json, releases the
    // lock and exits with 0.
    QTest::mouseClick(find<QPushButton>("keepCurrentDataButton"), Qt::LeftButton);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_FALSE(QFileInfo::exists(fileInFolder("pending_restore.json")));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("cancelled-restore-*.json")}).size(), 1);
    EXPECT_FALSE(till->instanceLock()->isHeld());
    // A successful acquire shows the lock is really free, not only reported as released.
    EXPECT_NO_THROW(AppInstanceLock::acquire(folder()));
}

TEST_F(TillApplicationTest, KeepingIsRefusedOnceARestoreJournalAppears) {
    TillApplication* till = start(failingRestore(QStringLiteral("Pending restore changed.")));
    // The journal appears after the screen is up, so the keep button is shown; clicking it must
    // check the disk again and refuse.
    writeFile(fileInFolder("restore_journal.json"), "{}");

    QTest::mouseClick(find<QPushButton>("keepCurrentDataButton"), Qt::LeftButton);
    EXPECT_TRUE(exitCodes.isEmpty());
    auto* refusal = find<QLabel>("startupFailureRefusal");
    EXPECT_TRUE(refusal->isVisibleTo(till->failureScreen()));
    EXPECT_EQ(refusal->text(), QStringLiteral("Recovery must finish before cancelling a restore."));
    EXPECT_TRUE(till->instanceLock()->isHeld());

    QTest::mouseClick(find<QPushButton>("closeAppButton"), Qt::LeftButton);
    EXPECT_EQ(exitCodes, QList<int>{0});
    // Closing still works after a refusal and releases the lock.
    EXPECT_FALSE(till->instanceLock()->isHeld());
}

TEST_F(TillApplicationTest, WithAJournalInPlaceOnlyClosingIsOffered) {
    writeFile(fileInFolder("restore_journal.json"), "{}");
    start(failingRestore(QStringLiteral("Invalid restore journal. Store data was not opened.")));
    EXPECT_EQ(find<QPushButton>("keepCurrentDataButton"), nullptr);
    EXPECT_NE(find<QPushButton>("closeAppButton"), nullptr);
}

TEST_F(TillApplicationTest, TheRestoreMessageBecomesTheMaintenanceMessage) {
    TillApplication::Environment environment = TillApplication::defaultEnvironment();
    // A restore step that returns a message rather than nullopt must see it carried into
    // maintenance once the root is up.
    environment.restoreStep = [](const QString&) -> std::optional<QString> {
        return QStringLiteral("Restore completed. Previous files remain in restore-rollback-1.");
    };
    TillApplication* till = start(environment);
    ASSERT_NE(till->root(), nullptr);
    EXPECT_EQ(till->maintenance()->message(),
              QStringLiteral("Restore completed. Previous files remain in restore-rollback-1."));
}

TEST_F(TillApplicationTest, CloseAppOnAStagedRestoreClosesTheStoreAndTheLockFirst) {
    TillApplication* till = start();
    // A shown window at a fixed size lays out the overlay and its button for the screenshot and
    // the click.
    window.resize(1280, 720);
    window.show();
    BackupMaintenance& maintenance = *till->maintenance();
    // begin, setMessage and finish(true) put the overlay into the staged-restore state that offers
    // Close app.
    maintenance.begin();
    maintenance.setMessage(
        QStringLiteral("Restore staged. Recovery backup: recovery-1.vornbackup."));
    maintenance.finish(true);
    // Processes pending events so the overlay repaints before the screenshot.
    QTest::qWait(0);
    EXPECT_FALSE(
        saveScreenshot(window, QStringLiteral("till"), QStringLiteral("restore-staged")).isEmpty());

    auto* close = till->root()->maintenanceOverlay()->findChild<QPushButton*>(
        QStringLiteral("closeAppButton"));
    ASSERT_TRUE(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    // The exit code arrives only after the store has closed and the lock is released, so the test
    // pumps until it appears.
    pumpUntil([&] { return !exitCodes.isEmpty(); });
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_EQ(till->database()->state(), AppDatabase::State::Closed);
    EXPECT_FALSE(till->instanceLock()->isHeld());
    EXPECT_NO_THROW(AppInstanceLock::acquire(folder()));
}

TEST_F(TillApplicationTest, TheFailureScreenIsLegible) {
    window.resize(1280, 720);
    window.show();
    // Exposing the window before start lays the failure screen out at 1280 by 720 at once.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    start(
        failingRestore(QStringLiteral("Invalid pending restore path. No store data was changed.")));
    QTest::qWait(0);
    const QString path =
        saveScreenshot(window, QStringLiteral("startup_failure"), QStringLiteral("shown"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QImage(path).size(), QSize(1280, 720));

    // What staff see: the title, the failure with where recovery files are, and both ways out,
    // each inside the window and not covered by the other.
    QStringList shown;
    for (const char* name : {"startupFailureTitle", "startupFailureText"}) {
        auto* label = find<QLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_TRUE(label->isVisible()) << name;
        shown << label->text();
    }
    EXPECT_EQ(shown[0], QStringLiteral("Startup needs attention"));
    EXPECT_TRUE(shown[1].startsWith(
        QStringLiteral("Invalid pending restore path. No store data was changed.\n\n")));
    EXPECT_TRUE(find<QLabel>("startupFailureIcon")->isVisible());
    EXPECT_TRUE(shown[1].endsWith(folder()));
    const QRect inside = window.rect();
    QList<QRect> buttons;
    QStringList labels;
    for (const char* name : {"closeAppButton", "keepCurrentDataButton"}) {
        auto* button = find<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
        // Maps each button into window coordinates so containment and overlap compare like with
        // like.
        const QRect area(button->mapTo(&window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(area)) << name;
        buttons << area;
        labels << button->text();
    }
    EXPECT_EQ(labels, (QStringList{"Close app", "Keep current data and close app"}));
    EXPECT_FALSE(buttons[0].intersects(buttons[1]));
    EXPECT_LT(buttons[0].top(), buttons[1].top()) << "the way out that always works comes first";
    // At 1024 by 600 the layout must still fit, and the title must start lower than the icon.
    window.resize(1024, 600);
    QTest::qWait(0);
    EXPECT_FALSE(
        saveScreenshot(window, QStringLiteral("startup_failure"), QStringLiteral("shown-small"))
            .isEmpty());
    EXPECT_EQ(window.size(), QSize(1024, 600));
    EXPECT_TRUE(find<QLabel>("startupFailureTitle")->geometry().top() >
                find<QLabel>("startupFailureIcon")->geometry().top());
}

namespace {

// Notes the state of the store when its repository lets it go.
class RecordingIds final : public IdGenerator {
public:
    // Holds the database by raw pointer and shares the results vector, so the recorded states
    // outlive the generator and the till.
    RecordingIds(AppDatabase* db, std::shared_ptr<std::vector<AppDatabase::State>> seen)
        : db_(db), seen_(std::move(seen)) {}
    // Runs when the repository owning this generator lets it go. It records the database state at
    // that moment, which the test expects to be Closed.
    ~RecordingIds() override { seen_->push_back(db_->state()); }
    QString next() override { return newUuidV7(); }

private:
    AppDatabase* db_;
    std::shared_ptr<std::vector<AppDatabase::State>> seen_;
};

}  // namespace

TEST_F(TillApplicationTest, ClosingTheWindowRunsQueuedJobsBeforeTheRepositoriesGo) {
    auto* ownWindow = new QWidget;
    TillApplication* till = nullptr;
    auto statesAtRelease = std::make_shared<std::vector<AppDatabase::State>>();
    TillApplication::Environment environment = TillApplication::defaultEnvironment();
    environment.exitProcess = [](int) {};
    // The factory reads till through a reference, so it must run only after the assignment below.
    // Every generator it makes reports at release.
    environment.idGenerators = [&till, statesAtRelease]() -> std::unique_ptr<IdGenerator> {
        return std::make_unique<RecordingIds>(till->database(), statesAtRelease);
    };
    till = new TillApplication(ownWindow, environment);
    await(till->start());
    ASSERT_NE(till->root(), nullptr);
    TillRepositories& repositories = *till->repositories();
    AppDatabase& db = *till->database();
    // Nobody signs in here: the till's guards would refuse the queued writes.
    repositories.checkout.accessGuard = {};
    repositories.registerShifts.accessGuard = {};
    // Seeds one product with 10 units of opening stock so the sale of 2 below can complete.
    await(db.run([](Conn& c) {
        c.insert(ProductsCompanion::insert({.id = "soap",
                                            .name = "Soap",
                                            .costPriceKobo = 30'000,
                                            .sellingPriceKobo = 50'000,
                                            .createdAt = QDateTime::currentDateTime(),
                                            .updatedAt = QDateTime::currentDateTime()}));
        c.insert(StockMovementsCompanion::insert({.id = "m0",
                                                  .productId = "soap",
                                                  .movementType = "IN",
                                                  .quantityDelta = 10,
                                                  .referenceType = "OPENING_STOCK",
                                                  .referenceId = "soap",
                                                  .occurredAt = QDateTime::currentDateTime()}));
    }));

    // Everything below queues behind a job that waits until the screens are gone, that is until
    // the window is already closing.
    std::atomic<bool> screensGone{false};
    // The root's destroyed signal fires while the window is being deleted, which releases the
    // blocker.
    QObject::connect(till->root(), &QObject::destroyed, [&] { screensGone = true; });
    // Spins on the store's worker until screensGone, so every job started below stays queued until
    // deletion is under way.
    QFuture<void> blocker = db.run([&](Conn&) {
        while (!screensGone) std::this_thread::yield();
    });

    QObject listener;
    // Live queries are subscribed so the test can check they survive the store closing under them.
    Subscription shifts = repositories.registerShifts.watchActiveShift().listen(
        &listener, [](const std::optional<RegisterShift>&) {}, failOnError());
    Subscription held = repositories.holdCarts.watchHeldOrders().listen(
        &listener, [](const std::vector<HeldOrder>&) {}, failOnError());
    CatalogProduct soap;
    soap.id = QStringLiteral("soap");
    soap.name = QStringLiteral("Soap");
    soap.sellingPriceKobo = 50'000;
    soap.costPriceKobo = 30'000;
    CheckoutCommand command;
    command.lines = {CheckoutLine{soap, 2}};
    // Started but not awaited, so their writes sit behind the blocker when the window is deleted.
    QCoro::Task<CompletedSale> sale = repositories.checkout.completeSale(command);
    QCoro::Task<RegisterShift> shift =
        repositories.registerShifts.openShift("staff-1", "Ada", 1'000);

    // Deleting the window must drain the queue: the blocker ends, the sale and shift run, the
    // store closes, and only then do the repositories go.
    delete ownWindow;
    EXPECT_TRUE(blocker.isFinished());
    // No repository went while the store could still run a job of its.
    ASSERT_FALSE(statesAtRelease->empty());
    for (AppDatabase::State state : *statesAtRelease) EXPECT_EQ(state, AppDatabase::State::Closed);

    // The queued work was done, and the live queries outlived the store without harm.
    EXPECT_FALSE(await(std::move(sale)).saleId.isEmpty());
    EXPECT_NO_THROW(await(std::move(shift)));
    // Cancelled after the store has closed; failOnError would report any error the queries raised.
    shifts.cancel();
    held.cancel();
    QCoreApplication::processEvents();

    // A fresh connection on the same folder confirms the writes were committed. One sale, one sale
    // line for the two soaps and one shift make 3.
    auto reopened = AppDatabase::inFolder(folder());
    EXPECT_EQ(await(reopened->run([](Conn& c) {
                  return c.queryInteger(QStringLiteral(
                      "SELECT (SELECT count(*) FROM sales) + (SELECT count(*) FROM sale_lines) + "
                      "(SELECT count(*) FROM register_shifts)"));
              })),
              3);
}
