#pragma once

#include "features/auth/presentation/pin_login_view_model.h"

#include <QColor>
#include <QFrame>
#include <QFuture>

#include <optional>

class QLabel;

namespace quillo {

class PinPad;

// The PIN pad through which staff sign in and a supervisor approves what the signed-in member may
// not do alone. Shown through the dialog host above `context`; digits come only from its keys.
class PinLoginDialog : public QFrame {
    Q_OBJECT
public:
    // Sign-in mode: no cancel and no closing by a click outside. Resolves with the signed-in row,
    // or none only when something else closed the dialog. A barrier colour tints what lies
    // behind it (the idle lock hides the till).
    static QFuture<std::optional<StaffUser>> showLogin(
        QWidget* context, StaffRepository& staff, QString prompt, QString title,
        std::optional<QColor> barrierColor = std::nullopt);
    static QFuture<std::optional<StaffUser>> showLogin(
        QWidget* context, PinLoginViewModel::Checks checks, PinLoginViewModel::ChangePin changePin,
        QString prompt, QString title, std::optional<QColor> barrierColor = std::nullopt);

    // Approval mode for one permission: true only when a qualified member approved; "Cancel", a
    // click outside and every refusal given up on answer false.
    static QFuture<bool> requirePermission(QWidget* context, StaffPermission permission,
                                           QString requesterId, StaffRepository& staff);
    static QFuture<bool> requirePermission(QWidget* context, StaffPermission permission,
                                           QString requesterId, PinLoginViewModel::Checks checks);

    PinLoginViewModel* viewModel() const { return viewModel_; }

private:
    PinLoginDialog(PinLoginViewModel* viewModel, std::function<void()> cancel);
    void render();

    PinLoginViewModel* viewModel_;
    PinPad* pad_;
    QLabel* error_;
};

}  // namespace quillo
