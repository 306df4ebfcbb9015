/*
 * Holds the checkout bar's fixed rules as static functions, plus the little state that changes
 * over time: the latest sync snapshot, the last scan, and the announced and dismissed update
 * versions. Each setter stores its value and emits changed, which the header uses to render again;
 * only setAnnouncedUpdate skips the signal when nothing differs. The static functions map a width,
 * snapshot or shift kind to texts, tones and actions without touching any state.
 */
#include "features/checkout/presentation/checkout_header_view_model.h"

namespace quillo {

CheckoutHeaderViewModel::CheckoutHeaderViewModel(QObject* parent) : QObject(parent) {}

// The thresholds are half-open: 899 is narrow, 900 to 1449 is compact, and 1450 and up is wide.
CheckoutHeaderViewModel::Width CheckoutHeaderViewModel::widthClass(int width) {
    if (width < kNarrowBelow) return Width::narrow;
    if (width < kWideFrom) return Width::compact;
    return Width::wide;
}

// Labelled only when wide; 1200 to 1449 gives icons, and anything under 1200, which includes every
// narrow width, gives none.
CheckoutHeaderViewModel::QuickButtons CheckoutHeaderViewModel::quickButtons(int width) {
    if (widthClass(width) == Width::wide) return QuickButtons::labelled;
    return width >= kQuickIconsFrom ? QuickButtons::icons : QuickButtons::none;
}

CheckoutHeaderViewModel::Badge CheckoutHeaderViewModel::syncBadge(const SyncStatusSnapshot& s) {
    using S = SyncConnectionStatus;
    // The checks run in priority order: syncing, then offline, not linked, error, pending, and
    // finally synced. For example, offline with 3 pending reads "Offline (3)" in the default tone.
    if (s.isSyncing || s.status == S::syncing)
        return {QStringLiteral("Syncing…"), MessageKind::Accent};
    if (s.status == S::offline)
        return {s.pending == 0 ? QStringLiteral("Offline")
                               : QStringLiteral("Offline (%1)").arg(s.pending),
                MessageKind::Default};
    if (s.status == S::notLinked) return {QStringLiteral("Not Linked"), MessageKind::Default};
    if (s.status == S::error) return {QStringLiteral("Sync Error"), MessageKind::Error};
    // A pending count above zero warns whatever the remaining status; a pending status with a
    // count of 0 reads "0 Pending".
    if (s.pending > 0 || s.status == S::pending)
        return {QStringLiteral("%1 Pending").arg(s.pending), MessageKind::Warning};
    return {QStringLiteral("Cloud Synced"), MessageKind::Success};
}

std::optional<QUrl> CheckoutHeaderViewModel::downloadTarget(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url;
}

QString CheckoutHeaderViewModel::shiftChipText(Shift shift, const QString& floatText, Width width) {
    const bool narrow = width == Width::narrow;
    switch (shift) {
        case Shift::unread:
            return narrow ? QStringLiteral("Shift Not Read")
                          : QStringLiteral("Shift Could Not Be Read");
        case Shift::none:
            return narrow ? QStringLiteral("Open Shift")
                          : QStringLiteral("No Open Shift • Tap to Open");
        case Shift::open:
            break;
    }
    // Narrow shows only the float amount, while compact and wide prefix it with "Shift Open •
    // Float ".
    return narrow ? floatText : QStringLiteral("Shift Open • Float ") + floatText;
}

CheckoutHeaderViewModel::ShiftChipAction CheckoutHeaderViewModel::shiftChipAction(Shift shift) {
    switch (shift) {
        case Shift::open:
            return {ShiftPress::openMenu, QStringLiteral("Cash Drawer Options"),
                    QStringLiteral("Opens the cash drawer options")};
        case Shift::unread:
            return {ShiftPress::readAgain, QStringLiteral("Read the shift again"),
                    QStringLiteral("Reads the open shift again")};
        case Shift::none:
            break;
    }
    // With no shift the tooltip is empty; only the description says what the press does.
    return {ShiftPress::openShift, QString(), QStringLiteral("Opens a register shift")};
}

void CheckoutHeaderViewModel::setSyncStatus(SyncStatusSnapshot snapshot) {
    sync_ = std::move(snapshot);
    emit changed();
}

void CheckoutHeaderViewModel::setLastScan(QString code) {
    lastScan_ = std::move(code);
    emit changed();
}

QString CheckoutHeaderViewModel::scannerTooltip() const {
    return lastScan_ ? QStringLiteral("Scanner Active • Last: ") + *lastScan_
                     : QStringLiteral("Bluetooth / USB Scanner Ready");
}

QString CheckoutHeaderViewModel::scannerLabel(Width width) const {
    if (width != Width::wide) return {};
    return lastScan_ ? QStringLiteral("Scan: ") + *lastScan_ : QStringLiteral("Scanner Ready");
}

void CheckoutHeaderViewModel::setAnnouncedUpdate(std::optional<QString> version,
                                                 std::optional<QString> url) {
    // An equal pair returns without a signal, which keeps render, which calls this every time,
    // from looping on its own changed signal.
    if (version == updateVersion_ && url == updateUrl_) return;
    updateVersion_ = std::move(version);
    updateUrl_ = std::move(url);
    emit changed();
}

bool CheckoutHeaderViewModel::showsUpdate() const {
    // The notice shows while a version is announced and differs from the dismissed one, so a newer
    // announcement shows again after a dismissal.
    return updateVersion_.has_value() && updateVersion_ != dismissedVersion_;
}

QString CheckoutHeaderViewModel::updateTitle() const {
    // With no version announced, the title reads "QUILLO v Available".
    return QStringLiteral("QUILLO v") + updateVersion_.value_or(QString()) +
           QStringLiteral(" Available");
}

bool CheckoutHeaderViewModel::canDownload() const {
    // A URL of empty text counts as none; the address's form is not checked here, as
    // downloadTarget does that.
    return updateUrl_.has_value() && !updateUrl_->isEmpty();
}

void CheckoutHeaderViewModel::dismissUpdate() {
    // Dismisses whatever is current; with nothing announced it stores none, and showsUpdate needs
    // a version before it compares.
    dismissedVersion_ = updateVersion_;
    emit changed();
}

}  // namespace quillo
