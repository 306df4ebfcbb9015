#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/stream.h"
#include "features/auth/domain/create_staff_command.h"
#include "features/auth/domain/default_staff_pins.h"
#include "features/auth/domain/permission_set.h"
#include "features/auth/domain/staff_permission.h"
#include "features/auth/domain/update_staff_command.h"
#include "features/auth/domain/voided_line.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

// Staff accounts and everything resting on them: PIN sign-in with its lock-out, the default
// accounts of a new store, supervisor approval, the permission checks other areas call, account
// management under the rules that keep the store administrable, and the access-event log.
//
// One instance per process, used from the UI thread. It is not access-guarded itself: account
// operations check the acting member's `staff` permission, and sign-in, approval and the own-PIN
// change need none. PINs and their hashes never leave it in a message, a log line or an event.
class StaffRepository {
public:
    static constexpr int kMissesBeforeLockOut = 5;
    static constexpr qint64 kLockOutMs = 30'000;

    StaffRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>(),
                    DefaultStaffPins defaultPins = {});

    // The stored form of a PIN: lower-case hex SHA-256 of the fixed salt, ":" and the PIN exactly
    // as passed (callers trim). The salt is part of the stored format, so hashes in earlier
    // stores and backups keep verifying.
    static QString hashPin(const QString& pin);
    const DefaultStaffPins& defaultPins() const { return defaultPins_; }
    bool isDefaultPin(const QString& pin) const { return defaultPins_.isDefaultPin(pin); }
    bool usesDefaultPin(const StaffUser& row) const;

    // Queries.
    QFuture<std::optional<StaffUser>> getStaff(std::optional<QString> id);
    QFuture<bool> hasPermission(std::optional<QString> id, StaffPermission permission);
    // Fails with "Access denied: <label>. Ask an administrator to update your permissions."
    QFuture<void> requirePermission(std::optional<QString> id, StaffPermission permission);
    // All accounts, active and inactive, by full name.
    Stream<std::vector<StaffUser>> watchStaff();
    // The 100 newest access events, newest first.
    Stream<std::vector<StaffAccessEvent>> watchAccessEvents();

    // PIN checks.
    QFuture<void> ensureDefaultStaff();
    // The one active account with this PIN, or none (a miss). Fails while locked out.
    QCoro::Task<std::optional<StaffUser>> authenticate(QString pin);
    // The approving account, or none; misses count toward the same lock-out as sign-in.
    QCoro::Task<std::optional<StaffUser>> approveWithPin(StaffPermission permission, QString pin,
                                                         QString requesterId);
    QFuture<StaffUser> changeOwnPin(QString currentPin, QString newPin, QString staffId);

    // Account management.
    QFuture<bool> canAssignAdmin(StaffUser actor);
    QFuture<StaffUser> createStaff(CreateStaffCommand command);
    QFuture<void> updateStaff(UpdateStaffCommand command);
    QFuture<void> setActive(bool active, QString actorId, QString staffId);

    // Events from other areas. An empty void list writes nothing.
    QFuture<void> recordCartVoid(bool cleared, std::vector<VoidedLine> lines,
                                 std::optional<QString> shiftId, QString staffId,
                                 QString staffName);
    QFuture<void> recordReceiptReprinted(QString receiptNumber, QString saleId,
                                         std::optional<QString> shiftId, QString staffId);
    QFuture<void> recordDrawerOpened(std::optional<QString> shiftId, QString staffId);

    // Synchronous cores for use inside another area's transaction.
    static std::optional<StaffUser> getStaff(Conn& conn, const std::optional<QString>& id);
    static bool hasPermission(Conn& conn, const std::optional<QString>& id,
                              StaffPermission permission);
    static void requirePermission(Conn& conn, const std::optional<QString>& id,
                                  StaffPermission permission);

private:
    // What a job on the database worker needs; copied into it, so nothing of the repository is
    // touched off the UI thread.
    struct Context {
        std::shared_ptr<IdGenerator> ids;
        DefaultStaffPins defaultPins;
        QDateTime now;
    };
    class Core;

    Context context() const;
    void countMiss();
    QFuture<std::vector<StaffUser>> seedAndFindActive(const QString& pinHash);
    // Writes one access event on its own.
    QFuture<void> audit(const QString& actorId, const QString& targetId, const QString& action,
                        nlohmann::ordered_json details);

    AppDatabase& db_;
    std::shared_ptr<IdGenerator> ids_;
    std::shared_ptr<const Clock> clock_;
    DefaultStaffPins defaultPins_;
    // Shared by sign-in and approval, kept in memory only: a restart clears them.
    int misses_ = 0;
    std::optional<qint64> lockedUntilMs_;
};

}  // namespace quillo
