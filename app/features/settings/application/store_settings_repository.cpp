/*
 * Keeps the store configuration in two places, a JSON file in the support folder and a database
 * row mirroring four of its fields, and serves both through one shared state that outlives the
 * repository object. Loading reads the row, creating it if needed, on the database worker, lets a
 * file that parses as a configuration replace it entirely, and caches the result. Saving awaits
 * the permission guard, then checks, normalises and encodes the configuration before writing the
 * row and the file in one transaction. Only after that completes are the cache updated and the
 * change broadcast. Resetting loads the current value and goes through the same save path.
 */
#include "features/settings/application/store_settings_repository.h"

#include "core/database/store_settings_store.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/task_future.h"
#include "core/platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <cmath>

namespace quillo {

// Shared through a shared_ptr by the repository and every running operation; db is a reference, so
// the AppDatabase must outlive each operation still in flight.
struct detail::StoreSettingsState {
    AppDatabase& db;
    Broadcaster<StoreConfig> changes;
    QString filePath;
    std::shared_ptr<const Clock> clock;
    // Empty until a load or save completes; once set, load answers from it and reads neither the
    // row nor the file again.
    std::optional<StoreConfig> cache;
};

namespace {

using State = detail::StoreSettingsState;
using Json = nlohmann::ordered_json;

QString writeFailure(const QString& reason) {
    return QStringLiteral("Store settings could not be written to disk: ") + reason;
}

// ---- the row ----

StoreConfig configFromRow(const StoreSetting& row) {
    // Fields the row does not hold keep their StoreConfig defaults.
    StoreConfig config;
    config.storeName = row.storeName;
    // A row with no tax number shows the sample one, the same value StoreConfig defaults to.
    config.tin = row.tin.value_or(QString::fromLatin1(StoreConfig::kSampleTin));
    config.receiptFooter = row.receiptFooter;
    config.taxInclusiveByDefault = row.taxInclusiveByDefault;
    return config;
}

StoreSettingsValues rowValues(const StoreConfig& config) {
    return StoreSettingsValues{.storeName = config.storeName,
                               .tin = config.tin,
                               .receiptFooter = config.receiptFooter,
                               .taxInclusiveByDefault = config.taxInclusiveByDefault};
}

// ---- the file ----

// Anything short of a readable configuration counts as no file: the row and defaults stand.
std::optional<StoreConfig> readConfigFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    // Parsing with exceptions turned off makes malformed text come back as a discarded value
    // instead of throwing.
    const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    try {
        // fromJson throws FormatError for a wrongly typed key; catching std::exception also covers
        // failures from the nested printer and backup parsers, and the file is then ignored.
        return StoreConfig::fromJson(json);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "The configuration file is ignored:" << displayTextOf(error);
        return std::nullopt;
    }
}

// Runs inside the save's transaction. The file is written durably after the row changed, so a
// failure of either leaves the previous file and, by the rollback, the previous row. The file
// wins at the next load: a save whose file was lost would revert.
void storeOnWorker(Conn& c, const StoreSettingsValues& row, const Clock& clock,
                   const QString& target, const QByteArray& text) {
    // Creates the support folder first, so the very first save has somewhere to write the file.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The row is written before the file, so a failed file write still throws inside the
    // transaction.
    StoreSettingsStore::save(c, row, clock);
    try {
        writeFileDurably(target, text);
    } catch (const StateError& error) {
        // Keeps the StateError type the header promises, adding the common "could not be written"
        // prefix to the message.
        throw StateError(writeFailure(error.message()));
    }
}

// ---- checks and normalisation ----

bool isRateInRange(double percent) {
    // Both bounds are inclusive: 0 and 100 pass, 100.01 fails, and NaN and infinities fail.
    return std::isfinite(percent) && percent >= 0.0 && percent <= 100.0;
}

// Works on the raw configuration, comparing trimmed values, so a name of " A " fails the
// two-character rule. The first failing rule throws, and later rules are not checked.
void checkBeforeSave(const StoreConfig& config) {
    if (config.storeName.trimmed().size() < 2)
        throw ArgumentError(QStringLiteral("Store name must have at least 2 characters."));
    if (config.receiptFooter.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("Receipt footer cannot be empty."));
    if (!isRateInRange(config.vatRatePercent))
        throw ArgumentError(QStringLiteral("VAT rate must be between 0% and 100%."));
    if (!isRateInRange(config.salesTaxRatePercent))
        throw ArgumentError(QStringLiteral("Sales tax rate must be between 0% and 100%."));
    if (config.returnWindowDays < 0)
        throw ArgumentError(QStringLiteral("Return window days cannot be negative."));
    config.printer.validate();
    config.autoBackup.validate();
    if (config.autoLockMinutes < 0 || config.autoLockMinutes > 240)
        throw ArgumentError(QStringLiteral("Auto-lock must be between 0 (off) and 240 minutes."));
}

// Trims each field a save normalises and upper-cases the terminal id, so " reg-02 " is stored as
// "REG-02". A blank sales tax label falls back to the default, as fromJson does on load.
StoreConfig normalised(const StoreConfig& config) {
    QString salesTaxLabel = config.salesTaxLabel.trimmed();
    if (salesTaxLabel.isEmpty())
        salesTaxLabel = QString::fromLatin1(StoreConfig::kDefaultSalesTaxLabel);
    return config.copyWith({
        .address = config.address.trimmed(),
        .autoBackup = config.autoBackup.copyWith(config.autoBackup.folder().trimmed()),
        .email = config.email.trimmed(),
        .phone = config.phone.trimmed(),
        .printer = config.printer.copyWith(config.printer.host().trimmed(),
                                           config.printer.printerName().trimmed()),
        .receiptFooter = config.receiptFooter.trimmed(),
        .salesTaxLabel = salesTaxLabel,
        .storeName = config.storeName.trimmed(),
        .terminalId = config.terminalId.trimmed().toUpper(),
        .tin = config.tin.trimmed(),
    });
}

// Any exception from dumping becomes the same StateError as a failed file write, raised before any
// transaction starts.
QByteArray encoded(const StoreConfig& config) {
    try {
        return QByteArray::fromStdString(config.toJson().dump());
    } catch (const std::exception& e) {
        throw StateError(writeFailure(QString::fromUtf8(e.what())));
    }
}

// ---- the operations ----
// Results go out as fresh copies, because QCoro moves from an lvalue given to co_return, which
// would empty the cache. Each takes its own copy of the access guard, so that it still has one
// after suspending.

QCoro::Task<StoreConfig> load(std::shared_ptr<State> state) {
    if (state->cache) co_return StoreConfig(*state->cache);
    const QString path = state->filePath;
    const std::shared_ptr<const Clock> clock = state->clock;
    // Path and clock are copied into the lambda, so the worker never touches the shared state.
    QFuture<StoreConfig> read = state->db.run([path, clock](Conn& c) {
        const StoreConfig fromRow = configFromRow(StoreSettingsStore::loadOrCreate(c, *clock));
        return readConfigFile(path).value_or(fromRow);
    });
    StoreConfig loaded = co_await read;
    // A save that finished meanwhile is newer than what was read.
    if (!state->cache) state->cache = loaded;
    // Returns a copy of the cache, which may hold a concurrent save's value rather than `loaded`.
    co_return StoreConfig(*state->cache);
}

QCoro::Task<StoreConfig> save(std::shared_ptr<State> state, PermissionEnforcement access,
                              StoreConfig config) {
    // The guard is awaited before any check, so a refused permission is reported ahead of an
    // invalid configuration.
    QCoro::Task<> check = access.enforceAccess();
    co_await check;
    checkBeforeSave(config);
    const StoreConfig saved = normalised(config);
    const QByteArray text = encoded(saved);
    const StoreSettingsValues row = rowValues(saved);
    const std::shared_ptr<const Clock> clock = state->clock;
    const QString path = state->filePath;
    QFuture<void> store = state->db.transaction(
        [row, clock, path, text](Conn& c) { storeOnWorker(c, row, *clock, path, text); });
    co_await store;
    // The cache and the broadcast change only after the transaction finished; if awaiting it
    // throws, both keep their previous state.
    state->cache = saved;
    state->changes.add(saved);
    co_return StoreConfig(saved);
}

QCoro::Task<StoreConfig> reset(std::shared_ptr<State> state, PermissionEnforcement access) {
    QCoro::Task<> check = access.enforceAccess();
    co_await check;
    QCoro::Task<StoreConfig> current = load(state);
    const StoreConfig loaded = co_await current;
    // A default-constructed config holds every default; only this terminal's printer and backup
    // settings carry over.
    StoreConfig defaults;
    defaults.printer = loaded.printer;
    defaults.autoBackup = loaded.autoBackup;
    // The save enforces the guard a second time and runs the full checks, so the defaults
    // themselves must pass checkBeforeSave.
    QCoro::Task<StoreConfig> saving = save(state, access, defaults);
    StoreConfig saved = co_await saving;
    co_return saved;
}

// Drops the configuration so saveConfig can return QFuture<void>; an exception from the save still
// passes through the await.
QCoro::Task<> discardResult(QCoro::Task<StoreConfig> task) {
    co_await task;
}

}  // namespace

// The cache starts empty, so the first loadConfig goes to the database worker.
StoreSettingsRepository::StoreSettingsRepository(AppDatabase& db, Broadcaster<StoreConfig> changes,
                                                 QString supportFolder,
                                                 std::shared_ptr<const Clock> clock)
    : state_(std::make_shared<State>(
          State{db, std::move(changes),
                QDir(supportFolder).filePath(QString::fromLatin1(kConfigFileName)),
                std::move(clock), std::nullopt})) {}

PermissionEnforcement StoreSettingsRepository::access() const {
    // Copies out the PermissionEnforcement base by value, so an operation keeps a guard that does
    // not depend on this instance.
    return static_cast<const PermissionEnforcement&>(*this);
}

QString StoreSettingsRepository::configFilePath() const {
    return state_->filePath;
}

QFuture<StoreConfig> StoreSettingsRepository::loadConfig() {
    return taskToFuture(load(state_));
}

Stream<StoreConfig> StoreSettingsRepository::watchConfig() {
    return state_->changes.stream();
}

QFuture<void> StoreSettingsRepository::saveConfig(StoreConfig config) {
    return taskToFuture(discardResult(save(state_, access(), std::move(config))));
}

QFuture<StoreConfig> StoreSettingsRepository::resetToDefaults() {
    return taskToFuture(reset(state_, access()));
}

}  // namespace quillo
