/*
 * Opens the PIN pad through the nearest DialogHost in one of two modes. Sign-in resolves with the
 * signed-in row. Approval resolves true once a PIN that passes the approval check is entered. The
 * overloads that take a StaffRepository build the view model's Checks from it, and for sign-in
 * they also build the forced PIN-change callback. The other overloads take those pieces directly.
 * The dialog feeds the PinPad's edits and submissions into a PinLoginViewModel and redraws the
 * error line and busy state on each changed.
 */
#include "features/auth/presentation/pin_login_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/pin_pad.h"
#include "features/auth/presentation/change_pin_dialog.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcPinDialog, "quillo.auth.pin")

// Wide enough for the approval's ask on one line.
constexpr int kLoginWidth = 400;
// The badge's diameter in logical pixels. It is drawn at twice that into a pixmap with a device
// pixel ratio of 2, so it stays sharp on high-density screens.
constexpr int kBadge = 56;

// The round badge over the title: a tinted disc with the mode's icon in its accent.
QPixmap badge(const QIcon& icon, const QColor& accent) {
    // 112 by 112 physical pixels at ratio 2 give the 56 by 56 logical badge.
    QPixmap pixmap(kBadge * 2, kBadge * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = accent;
    // An alpha of 36 out of 255 gives a faint tint of the accent behind the full-colour icon.
    disc.setAlpha(36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0, 0, kBadge, kBadge));
    // The 28-pixel icon is centred on the disc: 56 / 2 - 14 = 14 pixels of room on each side.
    icon.paint(&painter, QRect(kBadge / 2 - 14, kBadge / 2 - 14, 28, 28));
    return pixmap;
}

}  // namespace

QFuture<std::optional<StaffUser>> PinLoginDialog::showLogin(QWidget* context,
                                                            StaffRepository& staff, QString prompt,
                                                            QString title,
                                                            std::optional<QColor> barrierColor) {
    // The forced change opens through the same host, so it lies above the pad.
    QPointer<QWidget> where(context);
    // The repository is captured by reference, so it must outlive the sign-in dialog and any PIN
    // change the dialog opens.
    PinLoginViewModel::ChangePin changePin = [where, &staff](QString currentPin, StaffUser row) {
        return ChangePinDialog::show(where.data(), std::move(currentPin), std::move(row), staff);
    };
    return showLogin(context, PinLoginViewModel::Checks::of(staff), std::move(changePin),
                     std::move(prompt), std::move(title), barrierColor);
}

QFuture<std::optional<StaffUser>> PinLoginDialog::showLogin(QWidget* context,
                                                            PinLoginViewModel::Checks checks,
                                                            PinLoginViewModel::ChangePin changePin,
                                                            QString prompt, QString title,
                                                            std::optional<QColor> barrierColor) {
    DialogHost* host = DialogHost::of(context);
    // Without a host, sign-in resolves with none, the same as no one signing in.
    if (!host) {
        qCWarning(lcPinDialog) << "no dialog host above the screen; sign-in not shown";
        return QtFuture::makeReadyFuture(std::optional<StaffUser>());
    }
    QFuture<std::optional<StaffUser>> shown = host->show<StaffUser>(
        [&](DialogResult<StaffUser> result) -> QWidget* {
            auto* vm = new PinLoginViewModel(std::move(checks), std::move(title), std::move(prompt),
                                             std::move(changePin));
            auto* dialog = new PinLoginDialog(vm, {});
            connect(vm, &PinLoginViewModel::signedIn, dialog,
                    [result](const StaffUser& row) { result.complete(row); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
    // The barrier colour is set on whatever route is on top right after show(). With no colour
    // given, the host's own default stays.
    if (barrierColor && host->topRoute()) host->topRoute()->setBarrierColor(*barrierColor);
    return shown;
}

QFuture<bool> PinLoginDialog::requirePermission(QWidget* context, StaffPermission permission,
                                                QString requesterId, StaffRepository& staff) {
    return requirePermission(context, permission, std::move(requesterId),
                             PinLoginViewModel::Checks::of(staff));
}

QFuture<bool> PinLoginDialog::requirePermission(QWidget* context, StaffPermission permission,
                                                QString requesterId,
                                                PinLoginViewModel::Checks checks) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcPinDialog) << "no dialog host above the screen; approval refused";
        // Without a host, approval resolves false; it is never granted by default.
        return QtFuture::makeReadyFuture(false);
    }
    QFuture<std::optional<bool>> answer = host->show<bool>(
        [&](DialogResult<bool> result) -> QWidget* {
            auto* vm = new PinLoginViewModel(std::move(checks), permission, std::move(requesterId));
            // Cancel completes with false. The barrier here is dismissible, and the then() below
            // maps the resulting empty answer to false too, so every path except approved gives
            // false.
            auto* dialog = new PinLoginDialog(vm, [result] { result.complete(false); });
            connect(vm, &PinLoginViewModel::approved, dialog, [result] { result.complete(true); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = true});
    return answer.then(
        [](const std::optional<bool>& approved) { return approved.value_or(false); });
}

PinLoginDialog::PinLoginDialog(PinLoginViewModel* viewModel, std::function<void()> cancel)
    : viewModel_(viewModel) {
    viewModel_->setParent(this);
    // The mode decides the accent colour, the badge icon, the margins and whether a Cancel button
    // exists.
    const bool approval = viewModel_->mode() == PinLoginViewModel::Mode::Approval;
    setObjectName(QStringLiteral("pinLoginDialog"));
    setAccessibleName(viewModel_->title());
    setProperty("card", true);
    setFixedWidth(kLoginWidth);
    const AppTheme& theme = AppTheme::lightTheme();
    const QColor accent = approval ? theme.warning : theme.primary;

    auto* column = new QVBoxLayout(this);
    // Without a Cancel below it, the keypad keeps the same room to the bottom edge as to the sides.
    // Cancel, a flat button, carries its own room below the keypad.
    column->setContentsMargins(28, approval ? 10 : 20, 28, approval ? 4 : 28);
    column->setSpacing(6);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("pinLoginBadge"));
    icon->setAccessibleName(approval ? QStringLiteral("Approval") : QStringLiteral("Sign in"));
    icon->setPixmap(
        badge(approval ? LineIcons::shield(accent) : LineIcons::padlock(accent), accent));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = new QLabel(viewModel_->title(), this);
    title->setObjectName(QStringLiteral("pinLoginTitle"));
    title->setProperty("role", QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    // In approval mode the action stands apart from the ask: the supervisor who walks over
    // reads what they are approving first.
    const std::optional<StaffPermission>& permission = viewModel_->permission();
    // In approval mode the prompt is the fixed ask, and the permission's subject follows on its
    // own line. In sign-in mode it is the caller's prompt.
    auto* prompt = new QLabel(
        permission ? PinLoginViewModel::kApprovalAsk.trimmed() : viewModel_->prompt(), this);
    prompt->setObjectName(QStringLiteral("pinLoginPrompt"));
    prompt->setProperty("role", QStringLiteral("hint"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setAlignment(Qt::AlignCenter);
    // The approval's ask fits one line; a wrapped label would hold room for two.
    prompt->setWordWrap(!permission);
    column->addWidget(prompt);
    if (permission) {
        auto* subject = new QLabel(PinLoginViewModel::approvalSubject(*permission), this);
        subject->setObjectName(QStringLiteral("pinLoginSubject"));
        subject->setProperty("role", QStringLiteral("subject"));
        subject->setTextFormat(Qt::PlainText);
        subject->setAlignment(Qt::AlignCenter);
        column->addWidget(subject, 0, Qt::AlignHCenter);
    }

    // Room for two lines is kept (the refusal naming the approver takes two at this width), so
    // the dialog keeps its size when a refusal shows.
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("pinLoginError"));
    error_->setAccessibleDescription(QStringLiteral("PIN error"));
    error_->setProperty("role", QStringLiteral("error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->setMinimumHeight(2 * error_->fontMetrics().lineSpacing() + 4);
    column->addWidget(error_);

    pad_ = new PinPad(this);
    pad_->setAccent(approval ? Tone::warning : Tone::accent);
    column->addWidget(pad_);

    if (approval) {
        auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        cancelButton->setObjectName(QStringLiteral("pinLoginCancel"));
        cancelButton->setProperty("variant", QStringLiteral("text"));
        connect(cancelButton, &QPushButton::clicked, this, [cancel] { cancel(); });
        column->addWidget(cancelButton, 0, Qt::AlignHCenter);
    }

    // The pad reports edits and finished PINs. The view model answers through digitsCleared to
    // empty the pad, and through changed to redraw.
    connect(pad_, &PinPad::edited, viewModel_, &PinLoginViewModel::edited);
    connect(pad_, &PinPad::submitted, viewModel_,
            [this](const QString& pin) { viewModel_->check(pin); });
    connect(viewModel_, &PinLoginViewModel::digitsCleared, pad_, &PinPad::clear);
    connect(viewModel_, &PinLoginViewModel::changed, this, &PinLoginDialog::render);
    render();
}

// render() refreshes only the error line and the pad's busy state; the title, prompt and badge are
// fixed at construction. The error is also set as the label's accessible description, so assistive
// tools get the current text.
void PinLoginDialog::render() {
    const std::optional<QString>& error = viewModel_->error();
    error_->setText(error.value_or(QString()));
    error_->setAccessibleDescription(error.value_or(QString()));
    pad_->setBusy(viewModel_->isBusy());
}

}  // namespace quillo
