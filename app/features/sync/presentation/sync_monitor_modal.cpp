/*
 * Shows the sync monitor as a dialog with four figure cards for the sync status and a notice for
 * set-aside events. Below them are the recent outbox list drawn by a custom row delegate, a Sync
 * Now button and a footer naming the link target. Every figure comes from a SyncMonitorViewModel
 * that the modal creates and owns. Both its changed signal and each resize re-run render, which
 * rewrites the cards, the button state, the notice and the footer. The delegate reads the same
 * view model to choose each row's height and chips, so render forces a relayout when the set-aside
 * rows change. A manual run goes through TaskLauncher to syncNow, which awaits the view model and
 * shows the resulting notice only while the dialog is still open.
 */
#include "features/sync/presentation/sync_monitor_modal.h"

#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Vm = SyncMonitorViewModel;

constexpr int kRowHeight = 62;
constexpr int kChipHeight = 22;
// Horizontal inset of the row's content and of its divider, on both the left and the right.
constexpr int kRowPadding = 14;
// The reason line under a row the sync has set aside.
constexpr int kReasonHeight = 20;

// Returns the LineIcons factory itself rather than an icon, because render passes it to setIcon
// together with a tone. linkOff, and any value the switch does not list, fall through to the
// link-off icon.
QIcon (*statusIcon(Vm::StatusIcon kind))(const QColor&) {
    switch (kind) {
        case Vm::StatusIcon::cloudDone:
            return &LineIcons::cloudDone;
        case Vm::StatusIcon::cloudUpload:
            return &LineIcons::cloudUpload;
        case Vm::StatusIcon::sync:
            return &LineIcons::sync;
        case Vm::StatusIcon::cloudOff:
            return &LineIcons::cloudOff;
        case Vm::StatusIcon::error:
            return &LineIcons::alert;
        case Vm::StatusIcon::linkOff:
            break;
    }
    return &LineIcons::linkOff;
}

// One outbox row: the event chip and the delivery chip on top, the aggregate id and the time it
// was recorded below, the reason under a row the sync has set aside, a divider under every row
// but the last.
class OutboxRowDelegate final : public QStyledItemDelegate {
public:
    // Keeps plain pointers to the view model and to its outbox model; neither is owned here.
    OutboxRowDelegate(const SyncMonitorViewModel* viewModel, QObject* parent)
        : QStyledItemDelegate(parent), viewModel_(viewModel), rows_(viewModel->outbox()) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The bounds check keeps rowAt from being called for an index past the model's rows; such
        // an index gets the plain height. A set-aside row is 62 + 20 = 82 pixels tall, any other
        // row 62.
        const bool setAside = index.row() < rows_->rowCount() &&
                              viewModel_->setAsideReason(rows_->rowAt(index.row())).has_value();
        return QSize(option.rect.width(), kRowHeight + (setAside ? kReasonHeight : 0));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const SyncOutboxData& row = rows_->rowAt(index.row());
        const QRect box = option.rect.adjusted(kRowPadding, 0, -kRowPadding, 0);
        // Saving and restoring the painter keeps the pen, brush, font and antialiasing set for
        // this row from leaking into the next one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);

        QFont chipFont = option.font;
        chipFont.setPixelSize(12);
        chipFont.setWeight(QFont::DemiBold);
        painter->setFont(chipFont);
        const QFontMetrics chipMetrics = painter->fontMetrics();
        const int chipTop = box.top() + 8;
        // Looked up once and shared by the delivery chip, its icon and the reason line, so all
        // three agree.
        const std::optional<QString> reason = viewModel_->setAsideReason(row);
        const Vm::Chip delivery = Vm::deliveryChip(row, reason);
        const QColor deliveryInk = theme.textInk(delivery.tone);
        // Same order as deliveryChip: an acknowledged row gets a check, a set-aside row an alert,
        // and any other row a clock.
        const QIcon deliveryIcon = row.acknowledgedAt ? LineIcons::check(deliveryInk)
                                   : reason           ? LineIcons::alert(deliveryInk)
                                                      : LineIcons::clock(deliveryInk);
        // The delivery chip is placed first, flush right, so the event chip on the left can be
        // clipped to what remains.
        const int deliveryWidth = chipWidth(chipMetrics, delivery.text, true);
        paintChip(painter, QRect(box.right() - deliveryWidth, chipTop, deliveryWidth, kChipHeight),
                  delivery, &deliveryIcon);
        const Vm::Chip event = Vm::eventChip(row.eventType);
        // For example, a 600-pixel box with a 110-pixel delivery chip leaves at most 600 - 110 -
        // 12 = 478 pixels for the event chip; paintChip elides its text to fit.
        const int eventWidth =
            std::min(chipWidth(chipMetrics, event.text, false), box.width() - deliveryWidth - 12);
        paintChip(painter, QRect(box.left(), chipTop, eventWidth, kChipHeight), event, nullptr);

        QFont textFont = option.font;
        textFont.setPixelSize(13);
        painter->setFont(textFont);
        const QFontMetrics metrics = painter->fontMetrics();
        const int textTop = chipTop + kChipHeight + 6;
        // The recorded time keeps its full width at the right, and the id takes what is left less
        // a 16-pixel gap, elided at its end.
        const QString recorded = Vm::recordedText(row);
        const int recordedWidth = metrics.horizontalAdvance(recorded);
        painter->setPen(theme.text);
        painter->drawText(
            QRect(box.right() - recordedWidth, textTop, recordedWidth, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, recorded);
        const int idWidth = box.width() - recordedWidth - 16;
        painter->drawText(QRect(box.left(), textTop, idWidth, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(Vm::idText(row), Qt::ElideRight, idWidth));
        // The reason line sits 4 pixels under the text line, in the extra 20 pixels that sizeHint
        // gives a set-aside row.
        if (reason) {
            painter->setPen(theme.textInk(Tone::critical));
            const QRect line(box.left(), textTop + metrics.height() + 4, box.width(),
                             metrics.height());
            painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(*reason, Qt::ElideRight, line.width()));
        }

        // Every row but the last gets a divider along its bottom edge.
        if (index.row() + 1 < rows_->rowCount()) {
            painter->setPen(QPen(theme.border, 1));
            painter->drawLine(option.rect.left() + kRowPadding, option.rect.bottom(),
                              option.rect.right() - kRowPadding, option.rect.bottom());
        }
        painter->restore();
    }

private:
    // Room for the text, the chip's rounded ends and the icon, with a little to spare so that
    // rounding never cuts the last letter.
    static int chipWidth(const QFontMetrics& metrics, const QString& text, bool withIcon) {
        // For example, a 70-pixel text gives a 94-pixel chip without an icon and 112 with one. The
        // 24 covers paintChip's 10-pixel inset on each side plus 4 to spare, and the 18 covers the
        // icon and its gap.
        return metrics.horizontalAdvance(text) + 24 + (withIcon ? 18 : 0);
    }

    // In the painter's current font.
    static void paintChip(QPainter* painter, const QRect& rect, const Vm::Chip& chip,
                          const QIcon* icon) {
        const AppTheme::Ink ink = AppTheme::lightTheme().badgeInk(chip.tone);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink.ground);
        // A radius of half the height turns both ends into full semicircles.
        painter->drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        QRect text = rect.adjusted(10, 0, -10, 0);
        if (icon) {
            // A 14-pixel icon placed 4 pixels below the top is vertically centred in the 22-pixel
            // chip; the text then starts 18 pixels further right.
            icon->paint(painter, QRect(text.left(), rect.top() + 4, 14, 14));
            text.setLeft(text.left() + 18);
        }
        painter->setPen(ink.text);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(chip.text, Qt::ElideRight, text.width()));
    }

    const SyncMonitorViewModel* viewModel_;
    const LiveListModel<SyncOutboxData>* rows_;
};

}  // namespace

// Without a DialogHost above the context nothing is shown, and the returned future is already
// finished, so a caller can await it either way.
QFuture<void> SyncMonitorModal::show(QWidget* context, SyncService& sync,
                                     SyncMonitorViewModel::AccessCheck accessCheck) {
    DialogHost* host = context ? DialogHost::of(context) : nullptr;
    if (!host) {
        qCWarning(lcQuillo) << "sync monitor: no dialog host above the screen; not shown";
        return QtFuture::makeReadyFuture();
    }
    // The service is captured as a pointer and is only dereferenced when the host calls the
    // factory to build the dialog.
    SyncService* service = &sync;
    QFuture<std::optional<bool>> closed = host->show<bool>(
        [service, accessCheck = std::move(accessCheck)](DialogResult<bool> result) -> QWidget* {
            return new SyncMonitorModal(*service, accessCheck, result);
        },
        DialogHost::Options{.barrierDismissible = true});
    // The host's result is dropped; callers only learn that the monitor has closed.
    return closed.then([](const std::optional<bool>&) {});
}

SyncMonitorModal::SyncMonitorModal(SyncService& sync, SyncMonitorViewModel::AccessCheck accessCheck,
                                   DialogResult<bool> result, QWidget* parent)
    : QFrame(parent),
      viewModel_(new SyncMonitorViewModel(sync, std::move(accessCheck), this)),
      result_(std::move(result)) {
    setObjectName(QStringLiteral("syncMonitorDialog"));
    setAccessibleName(QStringLiteral("Cloud Synchronization"));
    setProperty("card", true);
    setMaximumSize(kMaxSize);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(12);

    const form_parts::DialogHeading top = form_parts::dialogHeading(
        this, column, &LineIcons::cloudSync, MessageKind::Accent,
        QStringLiteral("Cloud Synchronization"),
        QStringLiteral("Universal offline-first bi-directional sync engine"));
    top.close->setObjectName(QStringLiteral("closeSyncMonitorButton"));

    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    status_ =
        new FigureCard(QStringLiteral("queueStatusCard"), QStringLiteral("Queue Status"), this);
    pending_ =
        new FigureCard(QStringLiteral("pendingCard"), QStringLiteral("Pending Events"), this);
    total_ =
        new FigureCard(QStringLiteral("totalSyncedCard"), QStringLiteral("Total Synced"), this);
    lastSynced_ =
        new FigureCard(QStringLiteral("lastSyncedCard"), QStringLiteral("Last Synced"), this);
    // Four equal cards, whatever their figures.
    for (FigureCard* card : {status_, pending_, total_, lastSynced_}) cards->addWidget(card, 1);
    column->addLayout(cards);
    setAside_ = new NoticeBox(QStringLiteral("setAsideText"), this);
    column->addWidget(setAside_);

    auto* listHeading = new QHBoxLayout;
    auto* heading = form_parts::label(QStringLiteral("Recent Sync Outbox Activity"),
                                      QStringLiteral("section"), this);
    listHeading->addWidget(heading, 1);
    syncButton_ = form_parts::button(QStringLiteral("Sync Now"), QStringLiteral("syncNowButton"),
                                     QStringLiteral("filled"), this);
    syncButton_->setAccessibleName(QStringLiteral("Sync Now"));
    // Wide enough for "Syncing…" with the ring, so the row does not jump.
    syncButton_->setMinimumWidth(132);
    // The spinner is a child of the button; render shows it during a run and places it 12 pixels
    // in from the left, vertically centred.
    syncSpinner_ = new ProgressSpinner(16, 2, syncButton_);
    syncSpinner_->setObjectName(QStringLiteral("syncNowSpinner"));
    syncSpinner_->setColor(theme.surface);
    syncSpinner_->hide();
    connect(syncButton_, &QPushButton::clicked, this, [this] {
        // render disables the button while the view model reports a run, so one click cannot start
        // a second run.
        TaskLauncher::run(this, syncButton_, &SyncMonitorModal::syncNow, "manual sync");
    });
    listHeading->addWidget(syncButton_);
    column->addLayout(listHeading);

    outboxList_ =
        makeRowListView(QStringLiteral("outboxList"), QStringLiteral("Recent Sync Outbox Activity"),
                        viewModel_->outbox(), this);
    // The delegate is parented to the list, so it lives exactly as long as the list does.
    outboxList_->setItemDelegate(new OutboxRowDelegate(viewModel_, outboxList_));
    outboxState_ = new ListStateView(outboxList_, viewModel_->outbox(), viewModel_->outbox(), this);
    outboxState_->setObjectName(QStringLiteral("outboxState"));
    outboxState_->setEmptyText(QStringLiteral("No outbox events recorded yet."));
    outboxState_->setEmptyIcon(LineIcons::doneAll(theme.success));
    // Retry asks the view model to listen to the recent outbox again.
    outboxState_->setRetry([this] { viewModel_->reloadOutbox(); });
    column->addWidget(outboxState_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    auto* linkIcon = new QLabel(this);
    linkIcon->setPixmap(LineIcons::link(theme.text).pixmap(16, 16));
    footer->addWidget(linkIcon);
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("syncTargetText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    footer_->setFont(mono);
    // The ignored horizontal policy and zero minimum width keep a long address from widening the
    // dialog. render elides the text to the label's current width instead.
    footer_->setMinimumWidth(0);
    footer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(footer_, 1);
    column->addLayout(footer);

    connect(viewModel_, &SyncMonitorViewModel::changed, this, &SyncMonitorModal::render);
    render();
}

// On a short screen the monitor leaves the window's bottom strip free, where the manual run's
// message bar appears, so the bar never hides its last lines.
QSize SyncMonitorModal::sizeHint() const {
    constexpr int kMessageStrip = 120;
    const QWidget* around = parentWidget();
    // The hint leaves a 120-pixel strip free when the parent is shorter than 600 + 120. A
    // 700-pixel parent gives 680 × 580, and a 400-pixel parent gives 280, which is raised to the
    // 360 floor.
    if (!around || around->height() >= kMaxSize.height() + kMessageStrip) return kMaxSize;
    return QSize(kMaxSize.width(), std::max(360, around->height() - kMessageStrip));
}

void SyncMonitorModal::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    const SyncStatusSnapshot& s = viewModel_->snapshot();

    const Vm::StatusCard status = Vm::statusCard(s.status);
    // Each card gets both its text and its tone from the view model's helpers, and pending turns
    // to the warning tone above zero.
    status_->setValue(status.label, status.tone);
    status_->setIcon(statusIcon(status.icon), status.tone);
    pending_->setValue(QString::number(s.pending), Vm::pendingTone(s.pending));
    pending_->setIcon(&LineIcons::clock, Vm::pendingTone(s.pending));
    total_->setValue(QString::number(s.totalAcknowledged), Tone::accent);
    total_->setIcon(&LineIcons::doneAll, Tone::accent);
    lastSynced_->setValue(Vm::lastSyncedText(s.lastSyncedAt));
    lastSynced_->setIcon(&LineIcons::clock, Tone::neutral);

    const bool running = viewModel_->isRunning();
    syncButton_->setText(running ? QStringLiteral("Syncing…") : QStringLiteral("Sync Now"));
    syncButton_->setIcon(running ? QIcon() : LineIcons::sync(theme.surface));
    syncButton_->setEnabled(!running);
    syncSpinner_->setVisible(running);
    // Re-centred on every render because the button's height can change after a resize.
    syncSpinner_->move(12, (syncButton_->height() - syncSpinner_->height()) / 2);

    const QString setAside = Vm::setAsideText(s);
    setAside_->setNotice(MessageKind::Error, setAside);
    // A row set aside, or taken back, changes its chip and its height.
    if (shownSetAside_ != s.setAsideRows) {
        shownSetAside_ = s.setAsideRows;
        // doItemsLayout makes the view ask sizeHint again, so newly set-aside rows grow by 20
        // pixels and rows taken back shrink. The viewport update repaints their chips.
        outboxList_->doItemsLayout();
        outboxList_->viewport()->update();
    }

    const QString footer = viewModel_->footerText();
    footer_->setToolTip(footer);
    footer_->setAccessibleName(footer);
    // Elided against the label's current width, which is why resizeEvent also calls render; the
    // tooltip and accessible name keep the full text.
    footer_->setText(footer_->fontMetrics().elidedText(footer, Qt::ElideRight, footer_->width()));
}

void SyncMonitorModal::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Re-rendering after the base handler lets the footer's elision and the spinner's position
    // follow the new size.
    render();
}

QCoro::Task<> SyncMonitorModal::syncNow() {
    // The modal may be destroyed while the run is awaited, so the QPointer is checked after the
    // await before this is touched.
    QPointer<SyncMonitorModal> self(this);
    auto running = viewModel_->syncNow();
    const std::optional<Notice> notice = co_await running;
    // A missing notice means the view model went away mid-run, and a closed result means the user
    // closed the dialog; either way no message is shown.
    if (!self || !notice || !result_.isOpen()) co_return;
    // With no Messenger found from this widget, the notice is only logged.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(notice->text, notice->kind);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << notice->text;
}

}  // namespace quillo
