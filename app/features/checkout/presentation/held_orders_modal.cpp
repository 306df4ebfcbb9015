/*
 * Shows the till's parked carts in a dialog and hands back the one chosen for resuming. show()
 * asks the dialog host above the given widget to build the modal. The modal draws one card per
 * order from HeldOrdersViewModel and redraws on each of its changed signals. A card's Discard or
 * Resume button stores that order's id in pendingId_ and launches the matching coroutine, which
 * calls the view model and shows its error text in the message bar on failure. A successful resume
 * completes the dialog result with the order; the close button and a click outside dismiss it with
 * none.
 */
#include "features/checkout/presentation/held_orders_modal.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/checkout/presentation/held_orders_view_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Fixed outer size of the dialog, applied through setFixedSize; a long list scrolls inside it
// instead of growing the dialog.
constexpr QSize kSize(520, 540);

}  // namespace

QFuture<std::optional<HeldOrderWithLines>> HeldOrdersModal::show(QWidget* context,
                                                                 HoldCartRepository& holdCarts) {
    // Without a host the caller gets an already finished future holding no order, the same answer
    // a dismissed dialog gives.
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "held orders: no dialog host above the screen; not shown";
        return QtFuture::makeReadyFuture(std::optional<HeldOrderWithLines>());
    }
    // The factory keeps only a pointer to the repository, so the repository must outlive the
    // dialog.
    HoldCartRepository* repository = &holdCarts;
    return host->show<HeldOrderWithLines>(
        [repository](DialogResult<HeldOrderWithLines> result) -> QWidget* {
            return new HeldOrdersModal(*repository, result);
        },
        DialogHost::Options{.barrierDismissible = true});
}

HeldOrdersModal::HeldOrdersModal(HoldCartRepository& holdCarts,
                                 DialogResult<HeldOrderWithLines> result, QWidget* parent)
    : QFrame(parent),
      viewModel_(new HeldOrdersViewModel(holdCarts, this)),
      result_(std::move(result)) {
    setObjectName(QStringLiteral("heldOrdersDialog"));
    setAccessibleName(QStringLiteral("Parked / Held Orders"));
    setProperty("card", true);
    setFixedSize(kSize);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QPushButton* close =
        form_parts::dialogHeading(this, column, &LineIcons::pause, MessageKind::Accent,
                                  QStringLiteral("Parked / Held Orders"), {})
            .close;
    close->setObjectName(QStringLiteral("closeHeldOrdersButton"));
    // Dismissing resolves the future with no order.
    connect(close, &QPushButton::clicked, this, [this] { result_.dismiss(); });

    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("heldOrdersEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = form_parts::iconLabel(LineIcons::inbox(theme.hint), 56, empty);
    emptyIcon->setObjectName(QStringLiteral("heldOrdersEmptyIcon"));
    emptyColumn->addWidget(emptyIcon);
    auto* emptyTitle =
        form_parts::label(QStringLiteral("No held orders"), QStringLiteral("title"), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyHint = form_parts::label(
        QStringLiteral("Parked customer carts will appear here to resume anytime."),
        QStringLiteral("hint"), empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("heldOrdersList"));
    scroll->setAccessibleName(QStringLiteral("Parked orders"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* cardsHost = new QWidget(scroll);
    cards_ = new QVBoxLayout(cardsHost);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(8);
    // This stretch stays the last item of cards_; render inserts the cards before it so they pack
    // to the top of the list.
    cards_->addStretch(1);
    scroll->setWidget(cardsHost);
    // The dialog's white shows under and between the cards, as in every dialog.
    scroll->viewport()->setAutoFillBackground(false);
    cardsHost->setAutoFillBackground(false);
    // ListStateView switches between a loading view, the empty widget and the scroll area; render
    // chooses which one shows.
    states_ = new ListStateView(scroll, this);
    states_->setEmptyWidget(empty);
    column->addWidget(states_, 1);

    connect(viewModel_, &HeldOrdersViewModel::changed, this, &HeldOrdersModal::render);
    // This first draw comes before the view model's first list, so it shows the loading state.
    render();
}

QWidget* HeldOrdersModal::orderCard(const HeldOrder& order) {
    const AppTheme& theme = AppTheme::lightTheme();
    // Built without a parent; insertWidget in render hands it to the list's host widget.
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("heldOrder_") + order.id);
    card->setAccessibleName(order.customerTag);
    card->setProperty("card", true);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 8, 12, 8);
    QFont strong = font();
    strong.setBold(true);
    auto* tag = form_parts::label(order.customerTag, {}, card);
    tag->setFont(strong);
    tag->setObjectName(QStringLiteral("heldOrderLabel"));
    const QString parkedAt = HeldOrdersViewModel::formatTime(order.heldAt);
    auto* time = form_parts::label(parkedAt, QStringLiteral("timeChip"), card);
    time->setObjectName(QStringLiteral("heldOrderTime"));
    time->setAccessibleName(QStringLiteral("Parked at ") + parkedAt);
    auto* heldBy =
        form_parts::label(HeldOrdersViewModel::heldByText(order), QStringLiteral("hint"), card);
    heldBy->setObjectName(QStringLiteral("heldOrderCashier"));
    auto* total = form_parts::label(Money::formatNaira(order.totalKobo), {}, card);
    total->setFont(strong);
    total->setObjectName(QStringLiteral("heldOrderTotal"));
    total->setAccessibleName(QStringLiteral("Total of ") + order.customerTag);
    auto* discard = new QPushButton(card);
    discard->setObjectName(QStringLiteral("discardOrderButton"));
    discard->setToolTip(QStringLiteral("Discard Order"));
    discard->setAccessibleName(QStringLiteral("Discard Order ") + order.customerTag);
    discard->setProperty("variant", QStringLiteral("icon"));
    discard->setIcon(LineIcons::trash(theme.error));
    // The id is copied so the click handlers do not refer into the view model's vector, which each
    // new list replaces.
    const QString id = order.id;
    connect(discard, &QPushButton::clicked, this, [this, id, discard] {
        // The id is handed over through pendingId_; discard and resume pass it to the view model,
        // which takes its own copy of the string.
        pendingId_ = id;
        TaskLauncher::run(this, discard, &HeldOrdersModal::discard, "discard parked order");
    });
    auto* resume = new QPushButton(QStringLiteral("Resume"), card);
    resume->setObjectName(QStringLiteral("resumeOrderButton"));
    resume->setAccessibleName(QStringLiteral("Resume ") + order.customerTag);
    resume->setProperty("variant", QStringLiteral("filled"));
    resume->setIcon(LineIcons::play(theme.surface));
    connect(resume, &QPushButton::clicked, this, [this, id, resume] {
        pendingId_ = id;
        TaskLauncher::run(this, resume, &HeldOrdersModal::resume, "resume parked order");
    });
    auto* heading = new QHBoxLayout;
    heading->addWidget(tag);
    heading->addWidget(time, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    grid->addLayout(heading, 0, 0);
    grid->addWidget(total, 0, 1, Qt::AlignRight);
    grid->addWidget(heldBy, 1, 0);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(discard);
    actions->addWidget(resume);
    grid->addLayout(actions, 1, 1);
    grid->setColumnStretch(0, 1);
    return card;
}

void HeldOrdersModal::render() {
    // Until the first list arrives, only the loading state shows and the existing cards are left
    // as they are.
    if (!viewModel_->isLoaded()) return states_->showLoading();
    const std::vector<HeldOrder>& orders = viewModel_->orders();
    if (orders.empty())
        states_->showEmpty();
    else
        states_->showList();
    // Every item except the final stretch is removed. deleteLater defers destroying each card to
    // the event loop, so a card whose button is still handling its click is not destroyed under
    // it.
    while (cards_->count() > 1) {
        QLayoutItem* item = cards_->takeAt(0);
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    int at = 0;
    // at keeps the cards in the view model's order, each placed before the stretch; for example,
    // three orders take indexes 0, 1 and 2, and the stretch ends at 3.
    for (const HeldOrder& order : orders) cards_->insertWidget(at++, orderCard(order));
}

void HeldOrdersModal::showError() {
    // Without a message bar above the dialog, the error text only reaches the log.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(viewModel_->error(), MessageKind::Default);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << viewModel_->error();
}

QCoro::Task<> HeldOrdersModal::discard() {
    // The modal may be closed and deleted while the store works; self is then null and nothing is
    // touched after the await.
    QPointer<HeldOrdersModal> self(this);
    auto discarding = viewModel_->discard(pendingId_);
    const bool done = co_await discarding;
    // On success nothing is done here: the live list drops the order and the changed signal
    // redraws the cards.
    if (self && !done) showError();
}

QCoro::Task<> HeldOrdersModal::resume() {
    QPointer<HeldOrdersModal> self(this);
    auto resuming = viewModel_->resume(pendingId_);
    std::optional<HeldOrderWithLines> order = co_await resuming;
    if (!self) co_return;
    if (!order) {
        showError();
        co_return;
    }
    // The dialog may already have been dismissed while the order was being resumed, for instance
    // by a click outside; the order is then not delivered through result_.
    if (result_.isOpen()) result_.complete(std::move(*order));
}

}  // namespace quillo
