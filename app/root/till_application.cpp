#include "root/till_application.h"

#include "core/backup/restore_leftovers.h"
#include "core/backup/restore_startup.h"
#include "core/domain/console_line.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/platform/support_folder.h"
#include "core/theme/app_theme.h"
#include "core/widgets/desktop_platform_services.h"
#include "root/quillo_app.h"
#include "root/startup_failure_screen.h"

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent>

#include <sqlite3.h>

#include <cstdio>

namespace quillo {

namespace {

struct RestoreOutcome {
    std::optional<QString> message;
    std::exception_ptr error;
};

// The step's failure comes back as a value and is raised again on the UI thread, with its own
// kind and text.
QFuture<RestoreOutcome> runRestoreStep(std::function<std::optional<QString>(const QString&)> step,
                                       QString folder) {
    return QtConcurrent::run([step = std::move(step), folder = std::move(folder)] {
        RestoreOutcome result;
        try {
            result.message = step(folder);
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    });
}

// The backup codec reads a backup's configuration with the store's own parser.
QString storeNameFromConfig(const nlohmann::ordered_json& json) {
    return StoreConfig::fromJson(json).storeName;
}

// What staff read about a store that cannot be used; SQLite's own words go to the log.
QString storeFailureText(const std::exception& error) {
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    if (database == nullptr) return staffTextOf(error);
    switch (database->extendedCode() & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return QStringLiteral("The store database file is damaged and cannot be used.");
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return QStringLiteral(
                "The store database cannot be written: the app may not change its data folder.");
        case SQLITE_FULL:
            return QStringLiteral("The disk is full, so the store database cannot be written.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("Another program is holding the store database.");
        default:
            return QStringLiteral("The store database could not be opened.");
    }
}

// Runs beside the first screens; what it did, or why it could not, goes to standard output.
QCoro::Task<> pruneRestoreLeftovers(QString supportFolder) {
    try {
        auto pruning = RestoreLeftovers::prune(supportFolder);
        const RestoreCleanupResult result = co_await pruning;
        if (!result.removed.isEmpty())
            writeLine(
                stdout,
                QStringLiteral("Removed %1 old restore leftovers.").arg(result.removed.size()));
    } catch (const std::exception& error) {
        writeLine(stdout, QStringLiteral("Restore cleanup skipped: ") + displayTextOf(error));
    }
}

}  // namespace

TillApplication::Environment TillApplication::defaultEnvironment() {
    return Environment{
        .restoreStep =
            [](const QString& folder) {
                return RestoreStartup::apply(folder, storeNameFromConfig);
            },
        .exitProcess = [](int code) { QCoreApplication::exit(code); },
        .printerTransports = {},
        .platform = {},
        .idGenerators = {},
    };
}

TillApplication::TillApplication(QWidget* window, Environment environment)
    : QObject(window), window_(window), environment_(std::move(environment)) {
    if (!environment_.platform.clock) environment_.platform = desktopPlatformServices(window);
    // Until the root or the failure screen is in place the window shows the theme's background.
    AppTheme::lightTheme().applyTo(window);
    if (!window->layout()) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

TillApplication::~TillApplication() {
    // The screens hold plain pointers to the services: they go first.
    delete root_.data();
    delete failureScreen_.data();
    configSubscription_.cancel();
    // Jobs still queued run against repositories and services that are still alive; only then
    // do the members go, in the reverse order of their making.
    if (database_) database_->shutdown();
}

QuilloApp* TillApplication::root() const {
    return root_;
}

StartupFailureScreen* TillApplication::failureScreen() const {
    return failureScreen_;
}

QCoro::Task<> TillApplication::start() {
    QPointer<TillApplication> self(this);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QCoro::Task<bool> opening = openStore();
    if (!co_await opening || !self) co_return;
    QCoro::Task<bool> starting = startServices();
    if (!co_await starting || !self) co_return;

    guards_ = std::make_unique<AccessGuards>(*services_);
    root_ = new QuilloApp(*services_, *hardware_, [this] { return exitApp(); });
    show(root_);
}

// Takes the instance lock, applies a staged restore and makes the store object; its file opens
// at the first statement.
QCoro::Task<bool> TillApplication::openStore() {
    QPointer<TillApplication> self(this);
    maintenance_ = std::make_unique<BackupMaintenance>();
    std::optional<QString> restoreMessage;
    try {
        supportFolder_ = quillo::supportFolder();
        lock_ = AppInstanceLock::acquire(supportFolder_);
        // The restore step moves store files; it must not run on the UI thread.
        QFuture<RestoreOutcome> restoring =
            runRestoreStep(environment_.restoreStep, supportFolder_);
        const RestoreOutcome outcome = co_await restoring;
        if (outcome.error) std::rethrow_exception(outcome.error);
        restoreMessage = outcome.message;
    } catch (const std::exception& error) {
        // Staff read the message; the log keeps the failure's kind.
        qCWarning(lcQuillo).noquote() << "Startup failed:" << displayTextOf(error);
        if (self) showFailure(staffTextOf(error), lock_ != nullptr);
        co_return false;
    }
    if (!self) co_return false;
    maintenance_->setMessage(restoreMessage);
    database_ = AppDatabase::inFolder(supportFolder_);
    // Opened here, once the restore step is done: a store that cannot be read or written stops
    // the start at the failure screen instead of showing the home until the first sale fails.
    try {
        QFuture<void> opening = database_->openForWriting();
        co_await opening;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote()
            << "The store database cannot be used:" << displayTextOf(error);
        // Keeping the current data is the answer to a failed restore, not to a broken store.
        if (self) showFailure(storeFailureText(error), false);
        co_return false;
    }
    if (!self) co_return false;
    co_return true;
}

// The long-lived services around the store, set up from the configuration, read once.
QCoro::Task<bool> TillApplication::startServices() {
    QPointer<TillApplication> self(this);
    // The cloud link's device token rests under the platform's data protection.
    if (!environment_.platform.dataProtection)
        environment_.platform.dataProtection = makePlatformDataProtection();
    const TillRepositories::IdGenerators newIds =
        environment_.idGenerators ? environment_.idGenerators : [] {
            return std::unique_ptr<IdGenerator>(std::make_unique<UuidV7Generator>());
        };
    services_ = std::make_unique<TillServices>(TillServices::Inputs{
        .db = *database_,
        .maintenance = *maintenance_,
        .configChanges = configChanges_,
        .supportFolder = supportFolder_,
        .clock = clock_,
        .newIds = newIds,
        .platform = environment_.platform,
        .backupStoreName = storeNameFromConfig,
    });
    hardware_ =
        std::make_unique<PosHardware>(PrinterSettings(), clock_, environment_.printerTransports);
    AutoBackupScheduler& autoBackup = services_->autoBackup;

    // A configuration that cannot be loaded leaves the defaults (no printer, no automatic
    // backup) in force.
    std::optional<StoreConfig> config;
    try {
        QFuture<StoreConfig> loading = services_->storeSettings.loadConfig();
        config = co_await loading;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "The store configuration could not be loaded at start:"
                            << displayTextOf(error);
    }
    if (!self) co_return false;
    if (config) {
        applyPrinter(*config);
        autoBackup.setSettings(config->autoBackup);
    }

    configSubscription_ = services_->storeSettings.watchConfig().listen(
        this,
        [this](const StoreConfig& c) {
            applyPrinter(c);
            services_->autoBackup.setSettings(c.autoBackup);
        },
        [](std::exception_ptr) {
            // Saved configurations are broadcast as values; this stream has no failing source.
            qCWarning(lcQuillo) << "The configuration stream failed unexpectedly.";
        });
    autoBackup.start();
    pruneRestoreLeftovers(supportFolder_);
    co_return true;
}

StoreSettingsRepository* TillApplication::storeSettings() const {
    return services_ ? &services_->storeSettings : nullptr;
}

AutoBackupScheduler* TillApplication::autoBackup() const {
    return services_ ? &services_->autoBackup : nullptr;
}

UserActivity* TillApplication::userActivity() const {
    return services_ ? &services_->userActivity : nullptr;
}

LocalBackupService* TillApplication::localBackup() const {
    return services_ ? &services_->localBackup : nullptr;
}

SyncService* TillApplication::sync() const {
    return services_ ? &services_->sync : nullptr;
}

TillRepositories* TillApplication::repositories() const {
    return services_ ? &services_->repositories : nullptr;
}

void TillApplication::applyPrinter(const StoreConfig& config) {
    try {
        hardware_->apply(config.printer);
    } catch (const std::exception& error) {
        // A printer that cannot be set up leaves the previous one in place.
        qCWarning(lcQuillo) << "The configured printer could not be set up:"
                            << displayTextOf(error);
    }
}

QCoro::Task<> TillApplication::exitApp() {
    QPointer<TillApplication> self(this);
    if (database_) {
        try {
            QFuture<void> closing = database_->close();
            co_await closing;
        } catch (const std::exception& error) {
            qCWarning(lcQuillo) << "Closing the store failed:" << displayTextOf(error);
        }
    }
    if (!self) co_return;
    if (lock_) lock_->close();
    environment_.exitProcess(0);
}

void TillApplication::showFailure(const QString& failureText, bool lockHeld) {
    StartupFailureScreen::Actions actions;
    const bool journalExists =
        QFileInfo::exists(QDir(supportFolder_).filePath(RestoreStartup::kJournalFile)) ||
        QFileInfo(QDir(supportFolder_).filePath(RestoreStartup::kJournalFile)).isSymLink();
    if (lockHeld && !journalExists) actions.keepCurrentData = [this] { keepCurrentDataAndClose(); };
    actions.closeApp = [this] { releaseLockAndExit(); };
    failureScreen_ = new StartupFailureScreen(failureText, supportFolder_, std::move(actions));
    // Staff see the screen; whoever started the till from a terminal or a service sees why too.
    writeLine(stderr, QStringLiteral("Startup needs attention: ") + failureText);
    show(failureScreen_);
}

void TillApplication::keepCurrentDataAndClose() {
    RestoreStartup::cancelUnapplied(supportFolder_);
    releaseLockAndExit();
}

void TillApplication::releaseLockAndExit() {
    if (lock_) lock_->close();
    environment_.exitProcess(0);
}

void TillApplication::show(QWidget* screen) {
    if (!window_) return;
    window_->layout()->addWidget(screen);
    screen->show();
}

}  // namespace quillo
