/*
 * Keeps the till's signed-in member in the shared SignedInStaff holder and answers permission
 * checks and supervisor approvals for the selling screen. start must run first: it clears the
 * holder, installs approve as the holder's approval callback, creates the idle timer whose expiry
 * calls lockForIdle, and follows the staff list so that an edited member is refreshed and a
 * disabled one signed out; dispose undoes these. Sign-in, switching and the idle lock go through
 * the ports' PIN dialog and end in signIn, which updates the holder and announces the change to
 * the host.
 */
#include "features/checkout/presentation/models/staff_session.h"

#include "core/backup/backup_maintenance.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/idle/user_activity.h"
#include "features/auth/application/signed_in_staff.h"
#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/permission_rules.h"
#include "features/auth/domain/staff_role.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/register/application/register_shift_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

// Fills the repository's default manager and cashier PINs into the first sign-in prompt.
QString signInPrompt(const DefaultStaffPins& pins) {
    return QStringLiteral(
               "Enter your 4-digit PIN. First launch: %1 (manager) or %2 (cashier); you will be "
               "asked to choose your own.")
        .arg(pins.managerPin, pins.cashierPin);
}

// Only admin, manager and supervisor count; a role string that does not parse counts as none.
bool isSupervisorRole(const QString& role) {
    const std::optional<StaffRole> parsed = StaffRole::parse(role);
    return parsed && (*parsed == StaffRole::admin || *parsed == StaffRole::manager ||
                      *parsed == StaffRole::supervisor);
}

}  // namespace

StaffSession::StaffSession(Host& sale, CheckoutPorts& ports, StaffRepository& staff,
                           RegisterShiftRepository& registerShifts, BackupMaintenance& maintenance,
                           UserActivity& userActivity, SignedInStaff& signedIn,
                           std::shared_ptr<TimerFactory> timers)
    : sale_(sale),
      ports_(ports),
      staff_(staff),
      registerShifts_(registerShifts),
      maintenance_(maintenance),
      userActivity_(userActivity),
      signedIn_(signedIn),
      timers_(std::move(timers)) {}

void StaffSession::start() {
    started_ = true;
    // A selling session begins signed out; the access guards ask it for a supervisor's approval
    // while it runs.
    signedIn_.set(std::nullopt);
    // The callback captures this, so dispose must clear it before the session is destroyed.
    signedIn_.setApproval([this](StaffPermission permission) { return approve(permission); });
    // The timer listens to the activity itself; its reset needs no listener of its own.
    idleTimer_ = std::make_unique<IdleTimer>(
        userActivity_, [this] { lockForIdle(); }, timers_);

    staffSubscription_ = staff_.watchStaff().listen(
        this,
        [this](const std::vector<StaffUser>& staff) {
            // Each list update replaces the member with its fresh row; a member missing from the
            // list or no longer active is signed out.
            if (!ports_.isShown() || !member()) return;
            const QString id = member()->id;
            const auto it = std::find_if(staff.begin(), staff.end(),
                                         [&](const StaffUser& row) { return row.id == id; });
            signIn(it != staff.end() && it->isActive ? std::optional(*it) : std::nullopt);
        },
        [](std::exception_ptr) { qCWarning(lcQuillo) << "The staff list could not be read."; });
}

void StaffSession::dispose() {
    // A session that never started installed nothing, so it leaves the holder as it found it.
    if (started_) {
        signedIn_.setApproval({});
        signedIn_.set(std::nullopt);
    }
    if (idleTimer_) idleTimer_->dispose();
    staffSubscription_.cancel();
}

const std::optional<StaffUser>& StaffSession::member() const {
    return signedIn_.member();
}

bool StaffSession::hasPermission(StaffPermission permission) const {
    // An inactive member has no permissions even when the role grants them.
    return member() && member()->isActive && effectivePermissions(*member()).contains(permission);
}

void StaffSession::setAutoLock(std::chrono::minutes timeout) {
    if (idleTimer_) idleTimer_->setTimeout(timeout);
}

void StaffSession::signIn(std::optional<StaffUser> member) {
    signedIn_.set(std::move(member));
    sale_.announceChange();
}

std::optional<QString> StaffSession::staffId() const {
    if (!member()) return std::nullopt;
    return member()->id;
}

// Whether the till's settings ask for a supervisor's PIN for the permission.
bool StaffSession::pinRequiredFor(StaffPermission permission) const {
    const std::optional<StoreConfig>& config = sale_.config();
    // With no configuration, returns and discounts ask for a PIN and voids do not; any other
    // permission never does.
    if (permission == StaffPermission::returns) return config ? config->requirePinForReturns : true;
    if (permission == StaffPermission::discounts)
        return config ? config->requirePinForDiscounts : true;
    if (permission == StaffPermission::voids) return config ? config->requirePinForVoids : false;
    return false;
}

QCoro::Task<> StaffSession::requireAccess(StaffPermission permission) {
    // Maintenance is asked first, so it can refuse before the staff check runs.
    maintenance_.requireNormalAccess();
    auto checking = staff_.requirePermission(staffId(), permission);
    co_await checking;
}

QCoro::Task<bool> StaffSession::mayAccess(StaffPermission permission) {
    QPointer<StaffSession> self(this);
    try {
        auto checking = requireAccess(permission);
        co_await checking;
        co_return true;
    } catch (const std::exception& error) {
        if (self && ports_.isShown()) ports_.showMessage(staffTextOf(error), MessageKind::Default);
    }
    co_return false;
}

QCoro::Task<> StaffSession::approve(StaffPermission permission) {
    // The PIN rule is read when approval starts; a settings change while the dialog is open does
    // not apply to it.
    return requireApproval(permission, pinRequiredFor(permission));
}

QCoro::Task<> StaffSession::requireApproval(StaffPermission permission, bool requirePin) {
    QPointer<StaffSession> self(this);
    StaffRepository& staff = staff_;
    // The requester is taken before the first await, so both reads concern the same member even if
    // the signed-in member changes meanwhile.
    const std::optional<QString> requester = staffId();
    auto reading = staff.getStaff(requester);
    const std::optional<StaffUser> row = co_await reading;
    if (!row || !row->isActive)
        throw StateError(QStringLiteral("Sign in with an active staff account."));
    // A member holding the permission passes without a dialog unless a PIN is required, and then
    // only a supervisor role passes: a cashier holding returns, with returns set to need a PIN,
    // still gets the dialog.
    if (effectivePermissions(*row).contains(permission) &&
        (!requirePin || isSupervisorRole(row->role)))
        co_return;
    // Approval throws rather than answering false, so a caller awaiting approve sees a StateError.
    if (!self || !ports_.isShown()) throw StateError(QStringLiteral("Approval unavailable."));
    auto asking = ports_.approve(permission, row->id);
    const bool approved = co_await asking;
    if (!approved)
        throw StateError(QStringLiteral("Approval denied: ") + permission.label() +
                         QStringLiteral("."));
    // The requester is read again after the dialog, since the account may have been disabled while
    // it was open.
    auto rereading = staff.getStaff(requester);
    const std::optional<StaffUser> again = co_await rereading;
    if (!again || !again->isActive)
        throw StateError(QStringLiteral("This staff account is disabled."));
}

QCoro::Task<> StaffSession::signInAtStart() {
    QPointer<StaffSession> self(this);
    // A member already signed in skips the dialog but still gets the shift prompt.
    if (!member()) {
        auto signingIn = ports_.signIn(signInPrompt(staff_.defaultPins()), kSignInTitle, false);
        const std::optional<StaffUser> signedIn = co_await signingIn;
        if (!self || !signedIn || !ports_.isShown()) co_return;
        signIn(signedIn);
    }
    auto prompting = promptOpenShiftIfNeeded();
    co_await prompting;
}

QCoro::Task<> StaffSession::switchStaff() {
    QPointer<StaffSession> self(this);
    auto signingIn = ports_.signIn(kSwitchPrompt, kSwitchTitle, false);
    const std::optional<StaffUser> signedIn = co_await signingIn;
    // Cancelling the switch keeps the current member.
    if (!self || !signedIn) co_return;
    signIn(signedIn);
}

QCoro::Task<> StaffSession::promptOpenShiftIfNeeded() {
    QPointer<StaffSession> self(this);
    if (!member()) co_return;
    RegisterShiftRepository& shifts = registerShifts_;
    try {
        // Only members with the register permission are offered a shift; the others return without
        // a message.
        auto asking = staff_.hasPermission(member()->id, StaffPermission::register_);
        const bool mayOpen = co_await asking;
        if (!self || !mayOpen) co_return;
        auto reading = shifts.getActiveShift();
        const std::optional<RegisterShift> open = co_await reading;
        // The member is checked again because the staff list listener may have signed them out
        // during the reads.
        if (!self || open || !ports_.isShown() || !member()) co_return;
        auto opening = ports_.openShift(*member());
        const std::optional<RegisterShift> opened = co_await opening;
        if (!self || !opened) co_return;
        sale_.setActiveShift(opened);
    } catch (const std::exception& error) {
        if (self && ports_.isShown()) ports_.showMessage(staffTextOf(error), MessageKind::Error);
    }
}

QCoro::Task<> StaffSession::lockForIdle() {
    QPointer<StaffSession> self(this);
    if (!ports_.isShown() || idleLockShowing_ || !member()) co_return;
    // A sale being charged, a busy backup or a staged restore postpones the lock; the timer is
    // only reset.
    if (!sale_.isProcessing() && !maintenance_.busy() && !maintenance_.stagedRestore()) {
        idleLockShowing_ = true;
        // The member is copied so the prompt and the later comparison use whoever was signed in
        // when the lock began.
        const StaffUser remembered = *member();
        const std::optional<StoreConfig>& config = sale_.config();
        // With no configuration loaded the prompt says 0 min.
        const int minutes = config ? config->autoLockMinutes : 0;
        const QString prompt =
            QStringLiteral(
                "Locked after %1 min without activity. %2 or another staff member: "
                "enter your PIN.")
                .arg(minutes)
                .arg(remembered.fullName);
        std::optional<StaffUser> unlocked;
        try {
            // The dialog repeats until someone signs in; apart from a throw, only a hidden screen
            // leaves the loop without a member.
            while (!unlocked) {
                auto asking = ports_.signIn(prompt, kLockTitle, true);
                unlocked = co_await asking;
                if (!self) co_return;
                if (!ports_.isShown()) break;
            }
        } catch (const std::exception& error) {
            // Nobody awaits the idle timer's callback: the failure ends here, in a bar.
            if (!self) co_return;
            idleLockShowing_ = false;
            qCWarning(lcQuillo) << "The idle lock could not be shown:" << displayTextOf(error);
            ports_.showMessage(staffTextOf(error), MessageKind::Error);
            if (idleTimer_) idleTimer_->reset();
            co_return;
        }
        idleLockShowing_ = false;
        if (unlocked) {
            // When a different member unlocks, whatever the previous one had open above home is
            // closed.
            if (unlocked->id != remembered.id) ports_.closeAboveHome();
            signIn(unlocked);
        }
    }
    // The timer restarts on every path that reaches here, a postponed lock included.
    if (idleTimer_) idleTimer_->reset();
}

}  // namespace quillo
