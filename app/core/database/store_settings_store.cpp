/*
 * Keeps store_settings down to the single row "primary". loadOrCreate finds that row or inserts it
 * with only its time, save writes the four values over it with texts trimmed, and firstRow takes
 * whatever row comes first. The static forms run on a caller's Conn; the member forms post them to
 * the database and pass the stored clock in by pointer.
 */
#include "core/database/store_settings_store.h"

namespace quillo {
StoreSetting StoreSettingsStore::loadOrCreate(Conn& conn, const Clock& clock) {
    // A found row comes back untouched; otherwise the row is inserted and read back, so the
    // returned value carries the column defaults.
    if (auto row = conn.findById<StoreSetting>(kRowId)) return *row;
    conn.insert(StoreSettingsCompanion::insert({.updatedAt = clock.now().toUTC()}));
    return conn.getById<StoreSetting>(kRowId);
}

void StoreSettingsStore::save(Conn& conn, const StoreSettingsValues& values, const Clock& clock) {
    // A TIN of "  " trims to empty and is stored as NULL; " 123 " is stored as "123".
    const QString tin = values.tin.value_or(QString()).trimmed();
    conn.insertOrUpdate(StoreSettingsCompanion::insert(
        {.storeName = values.storeName.trimmed(),
         .tin = tin.isEmpty() ? std::nullopt : std::optional<QString>(tin),
         .receiptFooter = values.receiptFooter.trimmed(),
         .taxInclusiveByDefault = values.taxInclusiveByDefault,
         .updatedAt = clock.now().toUTC()}));
}

std::optional<StoreSetting> StoreSettingsStore::firstRow(Conn& conn) {
    return conn.selectFirst<StoreSetting>(QStringLiteral("LIMIT 1"));
}

QFuture<StoreSetting> StoreSettingsStore::loadOrCreate() const {
    const Clock* clock = &clock_;
    // A transaction keeps the lookup and the first insert together.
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
