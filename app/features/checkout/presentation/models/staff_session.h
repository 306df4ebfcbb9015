#pragma once

#include "core/database/rows.h"
#include "core/domain/stream.h"
#include "core/domain/timer_factory.h"
#include "core/idle/idle_timer.h"
#include "features/auth/domain/staff_permission.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quillo {

class BackupMaintenance;
class CheckoutPorts;
class RegisterShiftRepository;
class SignedInStaff;
class StaffRepository;
class UserActivity;

// Who works the selling screen: the sign-in, a supervisor's approval, the idle lock and the
// prompt to open a shift. It keeps the till's signed-in holder current and answers the access
// guards' approvals while the screen runs.
class StaffSession : public QObject {
    Q_OBJECT
public:
    static inline const QString kSignInTitle = QStringLiteral("Staff Sign-in");
    static inline const QString kSwitchTitle = QStringLiteral("Switch Staff / Unlock");
    static inline const QString kSwitchPrompt = QStringLiteral("Enter your 4-digit PIN");
    static inline const QString kLockTitle = QStringLiteral("Terminal locked");

    // What the staff session reads and changes of the sale around it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const std::optional<StoreConfig>& config() const = 0;
        // A sale being charged holds the idle lock off.
        virtual bool isProcessing() const = 0;
        virtual void setActiveShift(std::optional<RegisterShift> shift) = 0;
        // The signed-in member changed: the screen and the customer display hear of it.
        virtual void announceChange() = 0;
    };

    // The repositories and services are owned by the composition root and outlive this.
    StaffSession(Host& sale, CheckoutPorts& ports, StaffRepository& staff,
                 RegisterShiftRepository& registerShifts, BackupMaintenance& maintenance,
                 UserActivity& userActivity, SignedInStaff& signedIn,
                 std::shared_ptr<TimerFactory> timers);

    // Signs out, installs the approval on the holder, starts the idle timer and follows the
    // staff list so that a disabled member is signed out.
    void start();
    // Signed out when the screen goes: the guards refuse until the next session signs someone in.
    void dispose();

    const std::optional<StaffUser>& member() const;
    bool hasPermission(StaffPermission permission) const;
    bool idleLockShowing() const { return idleLockShowing_; }
    // The lock follows the configuration's minutes without activity.
    void setAutoLock(std::chrono::minutes timeout);

    QCoro::Task<> requireAccess(StaffPermission permission);
    // Like requireAccess, but a refusal shows in a bar and answers false.
    QCoro::Task<bool> mayAccess(StaffPermission permission);
    // A supervisor's approval, with the PIN when the till's settings ask for one.
    QCoro::Task<> approve(StaffPermission permission);
    QCoro::Task<> requireApproval(StaffPermission permission, bool requirePin);

    // The sign-in after the first frame, then the open-shift prompt.
    QCoro::Task<> signInAtStart();
    QCoro::Task<> switchStaff();
    QCoro::Task<> promptOpenShiftIfNeeded();
    QCoro::Task<> lockForIdle();

private:
    bool pinRequiredFor(StaffPermission permission) const;
    std::optional<QString> staffId() const;
    void signIn(std::optional<StaffUser> member);

    Host& sale_;
    CheckoutPorts& ports_;
    StaffRepository& staff_;
    RegisterShiftRepository& registerShifts_;
    BackupMaintenance& maintenance_;
    UserActivity& userActivity_;
    SignedInStaff& signedIn_;
    std::shared_ptr<TimerFactory> timers_;
    std::unique_ptr<IdleTimer> idleTimer_;
    bool started_ = false;
    bool idleLockShowing_ = false;
    Subscription staffSubscription_;
};

}  // namespace quillo
