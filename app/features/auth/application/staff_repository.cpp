/*
 * Keeps staff accounts and their access-event log, and checks PINs, approvals and account changes
 * against them. Each public method takes a Context (id generator, default PINs, current time) on
 * the calling side and passes a lambda to db_.run or db_.transaction, where the nested Core steps
 * run on a Conn. Account writes validate, write, check that an administrator still remains, and
 * append an audit event in one transaction, so a thrown error leaves neither the change nor its
 * event. Failed PIN sign-ins are counted in the object itself and lead to a timed lock-out on the
 * monotonic clock.
 */
#include "features/auth/application/staff_repository.h"

#include "core/domain/errors.h"
#include "features/auth/domain/permission_rules.h"
#include "features/auth/domain/staff_role.h"

#include <qcoro/qcorofuture.h>
#include <QCryptographicHash>
#include <QPromise>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quillo {

namespace {

// Part of the stored hash format, identical in every installation; not a secret.
constexpr char kPinSalt[] = "qfnw_brine_48153";
// The number of newest access events that watchAccessEvents returns.
constexpr int kAccessHistorySize = 100;

// Compared against the role text stored on each row.
const QString kRoleAdmin = QStringLiteral("admin");
const QString kRoleManager = QStringLiteral("manager");
const QString kRoleSupervisor = QStringLiteral("supervisor");

std::string utf8(const QString& text) {
    return text.toStdString();
}

// An indent of -1 gives one line without ASCII escaping. Invalid UTF-8 is replaced rather than
// thrown, so an odd name cannot make an audit write fail.
QString compact(const nlohmann::ordered_json& details) {
    return QString::fromStdString(
        details.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// What an access event shows of an account: never its PIN hash.
nlohmann::ordered_json snapshot(const StaffUser& row) {
    // The effective permissions are listed by name, the same set the access checks use.
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (StaffPermission p : effectivePermissions(row)) names.push_back(utf8(p.name()));
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["name"] = utf8(row.fullName);
    object["username"] = utf8(row.username);
    object["role"] = utf8(row.role);
    object["active"] = row.isActive;
    object["permissions"] = std::move(names);
    return object;
}

// Only ASCII letters, digits, dot, underscore and hyphen pass, so a username with accented letters
// is rejected.
bool isAsciiUsernameChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char('_') || c == QLatin1Char('-');
}

// A copy marked active, for checks that weigh what an account would hold once active, whatever its
// current flag.
StaffUser asActive(StaffUser row) {
    row.isActive = true;
    return row;
}

// An already finished future, so a caller can await it the same way when nothing was written.
QFuture<void> finishedVoid() {
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    promise.start();
    promise.finish();
    return future;
}

}  // namespace

// The synchronous steps, run on the database worker inside the caller's job.
class StaffRepository::Core {
public:
    static std::vector<StaffUser> allStaff(Conn& c) { return c.select<StaffUser>(); }

    static void audit(Conn& c, const Context& ctx, const QString& actorId, const QString& targetId,
                      const QString& action, const nlohmann::ordered_json& details) {
        c.insert(StaffAccessEventsCompanion::insert({
            .id = ctx.ids->next(),
            .actorId = actorId,
            .targetId = targetId,
            .action = action,
            .detailsJson = compact(details),
            .occurredAt = ctx.now.toUTC(),
        }));
    }

    static void ensureDefaultStaff(Conn& c, const Context& ctx) {
        // Seeding happens only on an empty table, and every caller runs it inside a transaction.
        // It creates one manager and one cashier, each with its default PIN.
        if (c.queryInteger(QStringLiteral("SELECT COUNT(*) FROM \"staff_users\"")) > 0) return;
        const QDateTime now = ctx.now.toUTC();
        c.insert(StaffUsersCompanion::insert({
            .id = ctx.ids->next(),
            .fullName = QStringLiteral("Store Manager"),
            .username = QStringLiteral("manager"),
            .pinHash = hashPin(ctx.defaultPins.managerPin),
            .role = StaffRole(StaffRole::manager).name(),
            .createdAt = now,
            .updatedAt = now,
        }));
        c.insert(StaffUsersCompanion::insert({
            .id = ctx.ids->next(),
            .fullName = QStringLiteral("Cashier 1"),
            .username = QStringLiteral("cashier1"),
            .pinHash = hashPin(ctx.defaultPins.cashierPin),
            .role = StaffRole(StaffRole::cashier).name(),
            .createdAt = now,
            .updatedAt = now,
        }));
    }

    static StaffUser actor(Conn& c, const QString& actorId) {
        // The actor must hold staff-management access before anything else is loaded or validated.
        requirePermission(c, actorId, StaffPermission::staff);
        return c.getById<StaffUser>(actorId);
    }

    static StaffRole validateDetails(const QString& fullName, const QString& username,
                                     const QString& roleName) {
        // Length is counted after trimming: "  Al " counts as 2 and passes, while "A" fails.
        const int nameLength = fullName.trimmed().size();
        if (nameLength < 2 || nameLength > 120)
            throw ArgumentError(QStringLiteral("Staff name must contain 2–120 characters."));
        const QString user = username.trimmed();
        if (user.size() < 2 || user.size() > 40 ||
            !std::all_of(user.begin(), user.end(), isAsciiUsernameChar))
            throw ArgumentError(QStringLiteral(
                "Username must contain 2–40 letters, numbers, dots, underscores or hyphens."));
        // The role text must parse to a known role; the parsed role is returned for the grant
        // checks.
        const std::optional<StaffRole> role = StaffRole::parse(roleName);
        if (!role) throw ArgumentError(QStringLiteral("Choose a valid staff role."));
        return *role;
    }

    static void validateUnique(Conn& c, const Context& ctx, const QString& username,
                               const std::optional<QString>& pin,
                               const std::optional<QString>& excludedId) {
        std::vector<StaffUser> others = allStaff(c);
        // The edited account is dropped first, so keeping one's own username or PIN is not a
        // clash.
        if (excludedId)
            std::erase_if(others, [&](const StaffUser& r) { return r.id == *excludedId; });
        // The comparison ignores case: "Ada" clashes with a stored "ada". createStaff and
        // updateStaff store usernames lowercased.
        const QString wantedName = username.trimmed().toLower();
        for (const StaffUser& r : others) {
            if (r.username.toLower() == wantedName)
                throw ArgumentError(QStringLiteral("This username is already in use."));
        }
        // With no PIN given, as on an update that keeps the PIN, only the username is checked.
        if (!pin) return;
        const QString trimmed = pin->trimmed();
        // The checks run in order: the PIN must be well formed, must not be a default PIN, and
        // must not be taken.
        if (!DefaultStaffPins::isWellFormed(trimmed))
            throw ArgumentError(QStringLiteral("Use a unique 4-digit PIN."));
        if (ctx.defaultPins.isDefaultPin(trimmed))
            throw ArgumentError(QStringLiteral("Default PINs (") + ctx.defaultPins.listed() +
                                QStringLiteral(") are published. Choose another."));
        // Only hashes are stored. The salt is fixed, so equal PINs always give equal hashes and
        // can be compared this way.
        const QString hash = hashPin(trimmed);
        for (const StaffUser& r : others) {
            if (r.pinHash == hash)
                throw ArgumentError(
                    QStringLiteral("This PIN is already assigned to another staff member."));
        }
    }

    static bool canAssignAdmin(Conn& c, const StaffUser& actor) {
        const PermissionSet held = effectivePermissions(actor);
        if (actor.role == kRoleAdmin && held.contains(StaffPermission::staff)) return true;
        // A manager qualifies only when holding every permission, and only while the store has no
        // admin yet.
        if (held.containsAll(PermissionSet::all()) && actor.role == kRoleManager) {
            // Only the first admin of a store may be made by a manager.
            return c.queryInteger(QStringLiteral("SELECT COUNT(*) FROM \"staff_users\" WHERE "
                                                 "\"role\" = ?"),
                                  {kRoleAdmin}) == 0;
        }
        return false;
    }

    static void validateGrants(Conn& c, const StaffUser& actor, StaffRole role,
                               const PermissionSet& requested, const PermissionSet& previous) {
        // An admin account must itself keep staff-management access, whoever creates it.
        if (role == StaffRole::admin && !requested.contains(StaffPermission::staff))
            throw StateError(QStringLiteral("Admin accounts must retain staff-management access."));
        if (role == StaffRole::admin && !canAssignAdmin(c, actor))
            throw StateError(QStringLiteral("Only an Admin can assign the Admin role."));
        const PermissionSet held = effectivePermissions(actor);
        // A permission the target already had may stay without the actor holding it; only newly
        // added ones need the actor's own. Example: an actor without refunds can keep refunds on a
        // target that had them, but cannot add refunds to one that did not.
        for (StaffPermission p : requested) {
            if (!previous.contains(p) && !held.contains(p))
                throw StateError(QStringLiteral("You cannot grant permissions you do not have."));
        }
    }

    static void checkAdminTarget(const StaffUser& actor, const StaffUser& target) {
        // Admin accounts can be changed only by admins, and the actor must hold everything the
        // target would hold once active.
        if (target.role == kRoleAdmin && actor.role != kRoleAdmin)
            throw StateError(QStringLiteral("Only an Admin can change an Admin account."));
        if (!effectivePermissions(actor).containsAll(effectivePermissions(asActive(target))))
            throw StateError(
                QStringLiteral("You cannot change an account with permissions you do not have."));
    }

    // Runs after the write, inside its transaction: a failure undoes the write.
    static void ensureAdministratorRemains(Conn& c, bool targetWasAdmin) {
        // The rows are reread after the write, so the check sees the account as it is now.
        const std::vector<StaffUser> rows = allStaff(c);
        const auto managesStaff = [](const StaffUser& r) {
            return effectivePermissions(r).contains(StaffPermission::staff);
        };
        // When an admin was changed, some admin with staff-management access must remain. Every
        // write also needs at least one account, of any role, with that access.
        if (targetWasAdmin && std::none_of(rows.begin(), rows.end(), [&](const StaffUser& r) {
                return r.role == kRoleAdmin && managesStaff(r);
            }))
            throw StateError(QStringLiteral("At least one active Admin must remain."));
        if (std::none_of(rows.begin(), rows.end(), managesStaff))
            throw StateError(
                QStringLiteral("At least one active staff administrator must remain."));
    }

    static StaffUser targetRow(Conn& c, const QString& staffId) {
        // The account may have been deleted between the screen's read and this job.
        std::optional<StaffUser> row = c.findById<StaffUser>(staffId);
        if (!row) throw StateError(QStringLiteral("Staff account no longer exists."));
        return *row;
    }
};

StaffRepository::StaffRepository(AppDatabase& db, std::unique_ptr<IdGenerator> ids,
                                 std::shared_ptr<const Clock> clock, DefaultStaffPins defaultPins)
    : db_(db),
      ids_(std::move(ids)),
      clock_(std::move(clock)),
      defaultPins_(std::move(defaultPins)) {}

// The result is SHA-256 over the fixed salt, a colon and the PIN's UTF-8 bytes, as 64 lowercase
// hex characters. Callers trim the PIN before hashing.
QString StaffRepository::hashPin(const QString& pin) {
    const QByteArray salted = QByteArray(kPinSalt) + ':' + pin.toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex());
}

bool StaffRepository::usesDefaultPin(const StaffUser& row) const {
    // Compared by hash, since the PIN itself is not stored.
    return row.pinHash == hashPin(defaultPins_.managerPin) ||
           row.pinHash == hashPin(defaultPins_.cashierPin);
}

StaffRepository::Context StaffRepository::context() const {
    // The time is read when the method is called, not when the queued job later runs.
    return Context{ids_, defaultPins_, clock_->now()};
}

// ---- Queries -------------------------------------------------------------------------------

std::optional<StaffUser> StaffRepository::getStaff(Conn& conn, const std::optional<QString>& id) {
    // No id means no query and no account.
    if (!id) return std::nullopt;
    return conn.findById<StaffUser>(*id);
}

bool StaffRepository::hasPermission(Conn& conn, const std::optional<QString>& id,
                                    StaffPermission permission) {
    const std::optional<StaffUser> row = getStaff(conn, id);
    // An unknown id holds no permissions.
    return row && effectivePermissions(*row).contains(permission);
}

void StaffRepository::requirePermission(Conn& conn, const std::optional<QString>& id,
                                        StaffPermission permission) {
    if (!hasPermission(conn, id, permission))
        throw StateError(QStringLiteral("Access denied: ") + permission.label() +
                         QStringLiteral(". Ask an administrator to update your permissions."));
}

QFuture<std::optional<StaffUser>> StaffRepository::getStaff(std::optional<QString> id) {
    // Reads go through run; the writes that must be all-or-nothing use transaction.
    return db_.run([id](Conn& c) { return getStaff(c, id); });
}

QFuture<bool> StaffRepository::hasPermission(std::optional<QString> id,
                                             StaffPermission permission) {
    return db_.run([id, permission](Conn& c) { return hasPermission(c, id, permission); });
}

QFuture<void> StaffRepository::requirePermission(std::optional<QString> id,
                                                 StaffPermission permission) {
    return db_.run([id, permission](Conn& c) { requirePermission(c, id, permission); });
}

Stream<std::vector<StaffUser>> StaffRepository::watchStaff() {
    return db_.watch<std::vector<StaffUser>>(reads<StaffUser>(), [](Conn& c) {
        // The accounts come back sorted by full name.
        return c.select<StaffUser>(QStringLiteral("ORDER BY \"full_name\" ASC"));
    });
}

Stream<std::vector<StaffAccessEvent>> StaffRepository::watchAccessEvents() {
    return db_.watch<std::vector<StaffAccessEvent>>(reads<StaffAccessEvent>(), [](Conn& c) {
        // Times are whole seconds; within one second the later insert is the newer event.
        return c.select<StaffAccessEvent>(
            QStringLiteral("ORDER BY \"occurred_at\" DESC, rowid DESC LIMIT ?"),
            {kAccessHistorySize});
    });
}

// ---- PIN checks ----------------------------------------------------------------------------

QFuture<void> StaffRepository::ensureDefaultStaff() {
    // A transaction, so the count check and both inserts act as one step.
    return db_.transaction([ctx = context()](Conn& c) { Core::ensureDefaultStaff(c, ctx); });
}

void StaffRepository::countMiss() {
    // Misses below kMissesBeforeLockOut are only counted. The miss that reaches it sets the lock
    // deadline and resets the count, so the next lock needs a full new run of misses.
    if (++misses_ < kMissesBeforeLockOut) return;
    lockedUntilMs_ = clock_->monotonicMs() + kLockOutMs;
    misses_ = 0;
}

QFuture<std::vector<StaffUser>> StaffRepository::seedAndFindActive(const QString& pinHash) {
    return db_.transaction([ctx = context(), pinHash](Conn& c) {
        // Seeding first lets a fresh install sign in with a default PIN on its very first try.
        // Only active accounts can match.
        Core::ensureDefaultStaff(c, ctx);
        return c.select<StaffUser>(QStringLiteral("WHERE \"pin_hash\" = ? AND \"is_active\" = 1"),
                                   {pinHash});
    });
}

QFuture<void> StaffRepository::audit(const QString& actorId, const QString& targetId,
                                     const QString& action, nlohmann::ordered_json details) {
    // Written through run on its own, outside any account transaction.
    return db_.run([ctx = context(), actorId, targetId, action, details = std::move(details)](
                       Conn& c) { Core::audit(c, ctx, actorId, targetId, action, details); });
}

QCoro::Task<std::optional<StaffUser>> StaffRepository::authenticate(QString pin) {
    // The lock is checked before any database work. It uses the monotonic clock, so changing the
    // wall clock neither shortens nor extends it.
    if (lockedUntilMs_ && *lockedUntilMs_ > clock_->monotonicMs())
        throw StateError(QStringLiteral("Too many incorrect PINs. Wait 30 seconds and try again."));
    QFuture<std::vector<StaffUser>> found = seedAndFindActive(hashPin(pin.trimmed()));
    const std::vector<StaffUser> matches = co_await found;
    // Only a single match signs in; no match, or more than one, counts as a miss.
    if (matches.size() == 1) {
        misses_ = 0;
        // A success clears both the miss count and any expired lock deadline.
        lockedUntilMs_.reset();
        co_return matches.front();
    }
    countMiss();
    co_return std::nullopt;
}

QCoro::Task<std::optional<StaffUser>> StaffRepository::approveWithPin(StaffPermission permission,
                                                                      QString pin,
                                                                      QString requesterId) {
    QFuture<std::optional<StaffUser>> requesterRow = getStaff(requesterId);
    const std::optional<StaffUser> requester = co_await requesterRow;
    // An unknown or disabled requester gets no approval, and no PIN is tried.
    if (!requester || !requester->isActive) co_return std::nullopt;

    // authenticate shares the lock-out, so wrong approval PINs count toward it too.
    QCoro::Task<std::optional<StaffUser>> check = authenticate(std::move(pin));
    const std::optional<StaffUser> approver = co_await std::move(check);
    if (!approver) co_return std::nullopt;
    // An approver on a default PIN gets an explaining error rather than a silent refusal.
    if (usesDefaultPin(*approver))
        throw StateError(approver->fullName +
                         QStringLiteral(" still uses the default PIN. Sign in as them and choose "
                                        "a new PIN before approving."));
    // Only admins, managers and supervisors can approve, and only for a permission they hold
    // themselves.
    const bool approvingRole = approver->role == kRoleAdmin || approver->role == kRoleManager ||
                               approver->role == kRoleSupervisor;
    if (!approvingRole || !effectivePermissions(*approver).contains(permission))
        co_return std::nullopt;

    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    details["permission"] = utf8(permission.name());
    // The approver is recorded as the actor and the requester as the target.
    QFuture<void> written = audit(approver->id, requesterId, QStringLiteral("approval"), details);
    co_await written;
    co_return approver;
}

QFuture<StaffUser> StaffRepository::changeOwnPin(QString currentPin, QString newPin,
                                                 QString staffId) {
    return db_.transaction([ctx = context(), currentPin, newPin, staffId,
                            pins = defaultPins_](Conn& c) {
        const std::optional<StaffUser> row = c.findById<StaffUser>(staffId);
        // A missing account gets the same message as a disabled one.
        if (!row || !row->isActive)
            throw StateError(QStringLiteral("This staff account is disabled."));
        if (row->pinHash != hashPin(currentPin.trimmed()))
            throw ArgumentError(QStringLiteral("Your current PIN is incorrect."));
        // Both PINs are trimmed before comparing, so "1234 " equals "1234".
        if (newPin.trimmed() == currentPin.trimmed())
            throw ArgumentError(QStringLiteral("Choose a PIN different from your current one."));
        Core::validateUnique(c, ctx, row->username, newPin, row->id);

        // Worked out from the old hash before the update overwrites it.
        const bool replacedDefault =
            row->pinHash == hashPin(pins.managerPin) || row->pinHash == hashPin(pins.cashierPin);
        StaffUsersCompanion changes;
        changes.pinHash = hashPin(newPin.trimmed());
        changes.updatedAt = ctx.now.toUTC();
        c.updateById(changes, row->id);

        nlohmann::ordered_json details = nlohmann::ordered_json::object();
        details["replacedDefault"] = replacedDefault;
        Core::audit(c, ctx, row->id, row->id, QStringLiteral("pin.changed_self"), details);
        // The row is reread so the caller gets the stored update time and hash.
        return c.getById<StaffUser>(row->id);
    });
}

// ---- Account management --------------------------------------------------------------------

QFuture<bool> StaffRepository::canAssignAdmin(StaffUser actor) {
    return db_.run([actor](Conn& c) { return Core::canAssignAdmin(c, actor); });
}

QFuture<StaffUser> StaffRepository::createStaff(CreateStaffCommand command) {
    return db_.transaction([ctx = context(), command = std::move(command)](Conn& c) {
        // The bindings follow the command's field order, so a reordered command would shift these
        // names.
        const auto& [actorId, fullName, username, roleName, pin, permissions] = command;
        const StaffUser actor = Core::actor(c, actorId);
        const StaffRole role = Core::validateDetails(fullName, username, roleName);
        // With no previous grants, every requested permission must be one the actor holds.
        Core::validateGrants(c, actor, role, permissions, {});
        Core::validateUnique(c, ctx, username, pin, std::nullopt);

        const QString id = ctx.ids->next();
        const QDateTime now = ctx.now.toUTC();
        c.insert(StaffUsersCompanion::insert({
            .id = id,
            .fullName = fullName.trimmed(),
            .username = username.trimmed().toLower(),
            .pinHash = hashPin(pin.trimmed()),
            .role = role.name(),
            .permissionOverrides = permissionOverridesJson(role, permissions),
            .createdAt = now,
            .updatedAt = now,
        }));
        const StaffUser created = c.getById<StaffUser>(id);
        Core::audit(c, ctx, actor.id, id, QStringLiteral("created"), snapshot(created));
        return created;
    });
}

QFuture<void> StaffRepository::updateStaff(UpdateStaffCommand command) {
    return db_.transaction([ctx = context(), command = std::move(command)](Conn& c) {
        const auto& [actorId, staffId, fullName, username, roleName, pin, permissions] = command;
        const StaffUser actor = Core::actor(c, actorId);
        const StaffUser before = Core::targetRow(c, staffId);
        Core::checkAdminTarget(actor, before);
        const StaffRole role = Core::validateDetails(fullName, username, roleName);
        Core::validateGrants(c, actor, role, permissions, effectivePermissions(before));
        // An actor editing their own account cannot drop staff-management access, even when others
        // keep it.
        if (before.id == actor.id && !permissions.contains(StaffPermission::staff))
            throw StateError(QStringLiteral("You cannot revoke your own staff-management access."));
        Core::validateUnique(c, ctx, username, pin, before.id);

        StaffUsersCompanion changes;
        changes.fullName = fullName.trimmed();
        changes.username = username.trimmed().toLower();
        // The PIN hash changes only when a new PIN was supplied.
        if (pin) changes.pinHash = hashPin(pin->trimmed());
        changes.role = role.name();
        changes.permissionOverrides = permissionOverridesJson(role, permissions);
        changes.updatedAt = ctx.now.toUTC();
        c.updateById(changes, before.id);
        // This runs after the update, so a change that would leave no administrator throws and the
        // transaction undoes it.
        Core::ensureAdministratorRemains(c, before.role == kRoleAdmin);

        const StaffUser after = c.getById<StaffUser>(before.id);
        nlohmann::ordered_json details = nlohmann::ordered_json::object();
        details["before"] = snapshot(before);
        details["after"] = snapshot(after);
        details["pinChanged"] = pin.has_value();
        Core::audit(c, ctx, actor.id, before.id, QStringLiteral("updated"), details);
    });
}

QFuture<void> StaffRepository::setActive(bool active, QString actorId, QString staffId) {
    return db_.transaction([ctx = context(), active, actorId, staffId](Conn& c) {
        const StaffUser actor = Core::actor(c, actorId);
        const StaffUser target = Core::targetRow(c, staffId);
        Core::checkAdminTarget(actor, target);
        // Only a real reactivation rechecks the role and grants, as if the account were new.
        // Deactivating, or activating an active account, skips this.
        if (active && !target.isActive) {
            const std::optional<StaffRole> role = StaffRole::parse(target.role);
            if (!role)
                throw StateError(
                    QStringLiteral("Choose a valid role before reactivating this account."));
            Core::validateGrants(c, actor, *role, effectivePermissions(asActive(target)), {});
        }
        // This is checked after the admin-target checks, so their errors come first.
        if (target.id == actor.id && !active)
            throw StateError(QStringLiteral("You cannot disable your own account."));

        StaffUsersCompanion changes;
        changes.isActive = active;
        changes.updatedAt = ctx.now.toUTC();
        c.updateById(changes, target.id);
        // Deactivating the last administrator fails here and the update is undone.
        Core::ensureAdministratorRemains(c, target.role == kRoleAdmin);
        Core::audit(c, ctx, actor.id, target.id,
                    active ? QStringLiteral("reactivated") : QStringLiteral("deactivated"),
                    nlohmann::ordered_json::object());
    });
}

// ---- Events from other areas ---------------------------------------------------------------

QFuture<void> StaffRepository::recordCartVoid(bool cleared, std::vector<VoidedLine> lines,
                                              std::optional<QString> shiftId, QString staffId,
                                              QString staffName) {
    // An empty void writes nothing, but still returns a finished future.
    if (lines.empty()) return finishedVoid();
    qint64 valueKobo = 0;
    nlohmann::ordered_json lineObjects = nlohmann::ordered_json::array();
    for (const VoidedLine& line : lines) {
        // Example: 3 × 2500 kobo plus 1 × 1000 gives a valueKobo of 8500.
        valueKobo += line.quantity * line.unitPriceKobo;
        lineObjects.push_back(line.toJson());
    }
    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    details["staffName"] = utf8(staffName);
    details["cleared"] = cleared;
    details["valueKobo"] = valueKobo;
    details["lines"] = std::move(lineObjects);
    // "shiftId" is written only when a shift is open, so a void outside a shift never matches a
    // shift when the log is filtered.
    if (shiftId) details["shiftId"] = utf8(*shiftId);
    // The staff member is both actor and target, as in the receipt and drawer events below.
    return audit(staffId, staffId, QStringLiteral("cart.void"), std::move(details));
}

QFuture<void> StaffRepository::recordReceiptReprinted(QString receiptNumber, QString saleId,
                                                      std::optional<QString> shiftId,
                                                      QString staffId) {
    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    details["saleId"] = utf8(saleId);
    details["receiptNumber"] = utf8(receiptNumber);
    if (shiftId) details["shiftId"] = utf8(*shiftId);
    // Logs the reprint with the sale and receipt number, plus the shift when one is given.
    return audit(staffId, staffId, QStringLiteral("receipt.reprinted"), std::move(details));
}

QFuture<void> StaffRepository::recordDrawerOpened(std::optional<QString> shiftId, QString staffId) {
    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    if (shiftId) details["shiftId"] = utf8(*shiftId);
    // Logs a no-sale drawer opening; its details hold only the shift, and are empty when none is
    // open.
    return audit(staffId, staffId, QStringLiteral("drawer.no_sale"), std::move(details));
}

}  // namespace quillo
