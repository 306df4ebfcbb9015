#include "features/settings/application/store_settings_repository.h"

#include "core/database/app_database.h"
#include "core/domain/errors.h"
#include "core/platform/support_folder.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <unistd.h>

namespace quillo {

namespace {

const QString kPrimary = QStringLiteral("primary");

StoreSetting readOrCreateRow(Conn& c) {
    if (auto row = c.selectFirst<StoreSetting>(QStringLiteral("WHERE \"id\" = ?"), {kPrimary}))
        return *row;
    c.insert(StoreSettingsCompanion::insert({.updatedAt = QDateTime::currentDateTimeUtc()}));
    return c.single<StoreSetting>(QStringLiteral("WHERE \"id\" = ?"), {kPrimary});
}

QString configFilePath() {
    return QDir(supportFolder())
        .filePath(QString::fromLatin1(StoreSettingsRepository::kConfigFileName));
}

std::optional<StoreConfig> readConfigFile() {
    try {
        QFile file(configFilePath());
        if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray text = file.readAll();
        const auto json =
            nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size());
        return StoreConfig::fromJson(json);
    } catch (...) {
        // A damaged file never stops the till: the row and the defaults stand.
        return std::nullopt;
    }
}

void writeConfigFile(const StoreConfig& config) {
    try {
        QFile file(configFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        const std::string text = config.toJson().dump();
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.flush();
        ::fsync(file.handle());
    } catch (...) {
        // Best effort: the row, the cache and the broadcast already carry the configuration.
    }
}

}  // namespace

StoreSettingsRepository::StoreSettingsRepository(AppDatabase& database,
                                                 Broadcaster<StoreConfig> changes)
    : database_(&database), changes_(std::move(changes)) {}

QCoro::Task<StoreConfig> StoreSettingsRepository::loadConfig() {
    // A copy: QCoro's co_return moves out of a non-const lvalue, which would empty the cache.
    if (cached_) co_return StoreConfig(*cached_);
    const StoreSetting row = co_await database_->run([](Conn& c) { return readOrCreateRow(c); });
    StoreConfig config =
        StoreConfig().copyWith({.storeName = row.storeName, .printer = {}, .autoBackup = {}});
    config = config.withOtherKey("receiptFooter", row.receiptFooter.toStdString())
                 .withOtherKey("taxInclusiveByDefault", row.taxInclusiveByDefault);
    if (row.tin) config = config.withOtherKey("tin", row.tin->toStdString());
    if (auto fromFile = readConfigFile()) config = *fromFile;
    cached_ = config;
    co_return config;
}

QCoro::Task<> StoreSettingsRepository::saveConfig(StoreConfig config) {
    co_await enforceAccess();
    if (config.storeName().trimmed().size() < 2)
        throw ArgumentError(QStringLiteral("Store name must have at least 2 characters."));
    config.printer().validate();
    config.autoBackup().validate();
    const PrinterSettings& printer = config.printer();
    const StoreConfig saved = config.copyWith({
        .storeName = config.storeName().trimmed(),
        .printer = printer.copyWith(printer.host().trimmed(), printer.printerName().trimmed()),
        .autoBackup = config.autoBackup().copyWith(config.autoBackup().folder().trimmed()),
    });

    StoreSettingsCompanion row;
    row.id = kPrimary;
    row.storeName = saved.storeName();
    row.updatedAt = QDateTime::currentDateTimeUtc();
    // Named first: GCC 12 destroys a capturing lambda twice when it is a temporary of a
    // co_await expression.
    QFuture<void> written = database_->run([row](Conn& c) { c.insertOrUpdate(row); });
    co_await written;

    writeConfigFile(saved);
    cached_ = saved;
    changes_.add(saved);
}

}  // namespace quillo
