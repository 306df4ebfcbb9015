#pragma once

#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/staff_permission.h"

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quillo {

// The rules of the PIN pad dialog: checks a complete PIN in sign-in or approval mode, keeps the
// error line and the busy flag, and says how the check ended. The digits themselves live in the
// keypad, which ignores every key while the model is busy; the model tells it when to drop them.
class PinLoginViewModel : public QObject {
    Q_OBJECT
public:
    enum class Mode { SignIn, Approval };

    // What the dialog asks of the staff accounts; `of` binds them to the repository.
    struct Checks {
        std::function<QCoro::Task<std::optional<StaffUser>>(QString pin)> authenticate;
        std::function<QCoro::Task<std::optional<StaffUser>>(StaffPermission permission, QString pin,
                                                            QString requesterId)>
            approve;
        std::function<bool(const StaffUser& row)> usesDefaultPin;

        static Checks of(StaffRepository& staff);
    };
    // Makes the person replace a default PIN; resolves with the updated row, or none for "Back".
    using ChangePin =
        std::function<QFuture<std::optional<StaffUser>>(QString currentPin, StaffUser row)>;

    static inline const QString kApprovalTitle = QStringLiteral("Approval required");
    static inline const QString kIncorrectPin = QStringLiteral("Incorrect PIN. Please try again.");
    static inline const QString kNotAuthorized =
        QStringLiteral("PIN not authorized for this action. Access denied.");
    static inline const QString kChooseNewPin = QStringLiteral("Choose a new PIN to sign in.");

    static inline const QString kApprovalAsk =
        QStringLiteral("An authorized supervisor or manager must approve: ");
    // "An authorized supervisor or manager must approve: <label>."
    static QString approvalPrompt(StaffPermission permission);
    // "<label>.": what is being approved, which the dialog sets apart from the ask.
    static QString approvalSubject(StaffPermission permission);

    // Sign-in mode.
    PinLoginViewModel(Checks checks, QString title, QString prompt, ChangePin changePin,
                      QObject* parent = nullptr);
    // Approval mode, for one permission on behalf of the requesting staff member.
    PinLoginViewModel(Checks checks, StaffPermission permission, QString requesterId,
                      QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    const QString& title() const { return title_; }
    const QString& prompt() const { return prompt_; }
    const std::optional<StaffPermission>& permission() const { return permission_; }
    const std::optional<QString>& error() const { return error_; }
    bool isBusy() const { return busy_; }

    // A key changed the digits: the error line goes.
    void edited();
    // The fourth digit was entered. Ignored while a check runs.
    QCoro::Task<> check(QString pin);
    // The dialog closed by other means: a check still running changes nothing when it ends.
    void close() { closed_ = true; }

signals:
    void changed();
    // The PIN was refused or failed: the keypad drops its digits.
    void digitsCleared();
    // Sign-in mode: the row now signed in.
    void signedIn(const StaffUser& row);
    // Approval mode: the action is approved.
    void approved();

private:
    PinLoginViewModel(Checks checks, Mode mode, QString title, QString prompt,
                      std::optional<StaffPermission> permission, QString requesterId,
                      ChangePin changePin, QObject* parent);
    void refuse(const QString& text);

    Checks checks_;
    Mode mode_;
    QString title_;
    QString prompt_;
    std::optional<StaffPermission> permission_;
    QString requesterId_;
    ChangePin changePin_;

    std::optional<QString> error_;
    bool busy_ = false;
    bool closed_ = false;
};

}  // namespace quillo
