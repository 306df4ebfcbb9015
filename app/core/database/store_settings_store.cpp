#include "core/database/store_settings_store.h"

namespace quillo {
namespace {

StoreSettingsCompanion settingsRow(const QDateTime& updatedAt) {
    StoreSettingsCompanion c;
    c.id = StoreSettingsStore::kRowId;
    c.updatedAt = updatedAt;
    return c;
}

}  // namespace

StoreSetting StoreSettingsStore::loadOrCreate(Conn& conn, const Clock& clock) {
    if (auto row = conn.findById<StoreSetting>(kRowId)) return *row;
    conn.insert(settingsRow(clock.now().toUTC()));
    return conn.getById<StoreSetting>(kRowId);
}

void StoreSettingsStore::save(Conn& conn, const StoreSettingsValues& values, const Clock& clock) {
    StoreSettingsCompanion c = settingsRow(clock.now().toUTC());
    c.storeName = values.storeName.trimmed();
    const QString tin = values.tin.value_or(QString()).trimmed();
    c.tin = tin.isEmpty() ? std::nullopt : std::optional<QString>(tin);
    c.receiptFooter = values.receiptFooter.trimmed();
    c.taxInclusiveByDefault = values.taxInclusiveByDefault;
    conn.insertOrUpdate(c);
}

std::optional<StoreSetting> StoreSettingsStore::firstRow(Conn& conn) {
    return conn.selectFirst<StoreSetting>(QStringLiteral("LIMIT 1"));
}

QFuture<StoreSetting> StoreSettingsStore::loadOrCreate() const {
    const Clock* clock = &clock_;
    return db_.transaction([clock](Conn& c) { return loadOrCreate(c, *clock); });
}

QFuture<void> StoreSettingsStore::save(const StoreSettingsValues& values) const {
    const Clock* clock = &clock_;
    return db_.run([values, clock](Conn& c) { save(c, values, *clock); });
}

QFuture<std::optional<StoreSetting>> StoreSettingsStore::firstRow() const {
    return db_.run([](Conn& c) { return firstRow(c); });
}

}  // namespace quillo
