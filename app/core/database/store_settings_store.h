#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace quillo {

// The four store values that the settings row mirrors.
struct StoreSettingsValues {
    QString storeName;
    std::optional<QString> tin;
    QString receiptFooter;
    bool taxInclusiveByDefault = true;
};

// The one row "primary" of store_settings. The settings area validates the values before saving;
// this keeps the row's shape: one row, texts trimmed, an empty TIN stored as NULL.
class StoreSettingsStore {
public:
    static inline const QString kRowId = QStringLiteral("primary");

    StoreSettingsStore(AppDatabase& db, const Clock& clock) : db_(db), clock_(clock) {}

    // The row "primary"; on first load it is created with only its id and time, so every column
    // default applies.
    static StoreSetting loadOrCreate(Conn& conn, const Clock& clock);
    // Insert-or-update of the four values with the time of saving.
    static void save(Conn& conn, const StoreSettingsValues& values, const Clock& clock);
    // For readers that take whichever row is there (receipts, backups).
    static std::optional<StoreSetting> firstRow(Conn& conn);

    QFuture<StoreSetting> loadOrCreate() const;
    QFuture<void> save(const StoreSettingsValues& values) const;
    QFuture<std::optional<StoreSetting>> firstRow() const;

private:
    AppDatabase& db_;
    const Clock& clock_;
};

}  // namespace quillo
