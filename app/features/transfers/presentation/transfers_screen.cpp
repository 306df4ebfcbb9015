/*
 * Builds the inter-branch transfers page and keeps it in step with TransfersScreenViewModel. The
 * constructor wires the branch switcher and the dispatch button as page actions, wraps the body in
 * a ListStateView and starts the load. Each changed signal triggers render, which updates the
 * screen state, subtitle, switcher, figures and list layouts. buildMain lays out tabs, figure
 * cards, the search and status filters, and two pages from buildPage, each a list painted by
 * TransferCardDelegate and reachable by keyboard and real buttons. Load, branch switch, dispatch
 * and receive run as coroutines through TaskLauncher; the dialog-based ones check a QPointer to
 * the screen after awaiting.
 */
#include "features/transfers/presentation/transfers_screen.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_button.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/transfers/presentation/create_transfer_dialog.h"
#include "features/transfers/presentation/receive_transfer_dialog.h"
#include "features/transfers/presentation/transfer_card_delegate.h"
#include "features/transfers/presentation/waybill_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

namespace quillo {

namespace {

using form_parts::label;

// This left and right inset is shared by the figure row and the filter row, so their edges line
// up.
constexpr int kScreenSideMargin = 20;

// From the keyboard: Enter opens the current card's waybill, Space receives it where it can be.
class CardKeys : public QObject {
public:
    // Parented to the list, so it is destroyed with it, and it installs itself as the list's
    // filter, so constructing it is all a caller needs to do.
    CardKeys(QListView* list, std::function<void(int)> waybill, std::function<void(int)> receive)
        : QObject(list), list_(list), waybill_(std::move(waybill)), receive_(std::move(receive)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses on the watched list are handled; every other event passes on untouched.
        if (watched != list_ || event->type() != QEvent::KeyPress) return false;
        const QModelIndex current = list_->currentIndex();
        // With no current card, keys fall through to the list's own handling.
        if (!current.isValid()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            waybill_(current.row());
            // Returning true consumes the key, so the list does not also act on Enter.
            return true;
        }
        // Space is consumed on every card; the receive callback decides whether that card can
        // actually be received.
        if (key == Qt::Key_Space) {
            receive_(current.row());
            return true;
        }
        return false;
    }

private:
    QListView* list_;
    std::function<void(int)> waybill_;
    std::function<void(int)> receive_;
};

}  // namespace

TransfersScreen::TransfersScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Inter-Branch Stock Transfers"), nullptr, parent),
      viewModel_(new TransfersScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("transfersScreen"));
    setAccessibleName(QStringLiteral("Inter-Branch Stock Transfers"));

    switcher_ = new QComboBox(this);
    switcher_->setObjectName(QStringLiteral("branchSwitcher"));
    switcher_->setAccessibleName(QStringLiteral("Switch active store"));
    switcher_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    switcher_->setVisible(false);
    // activated fires only on the user's choice, not on the programmatic changes in
    // renderSwitcher; the branch id comes from the item data stored there.
    connect(switcher_, &QComboBox::activated, this, [this](int index) {
        const QString id = switcher_->itemData(index).toString();
        TaskLauncher::run(this, switcher_, &TransfersScreen::switchBranch, "switch branch", id);
    });
    addAction(switcher_);

    dispatch_ =
        form_parts::button(QStringLiteral("Dispatch New Transfer"),
                           QStringLiteral("dispatchNewTransfer"), QStringLiteral("filled"), this);
    dispatch_->setIcon(LineIcons::truck(AppTheme::lightTheme().onFill));
    // Stays disabled until render finds the store loaded.
    dispatch_->setEnabled(false);
    // Passing dispatch_ to TaskLauncher is what lets render check TaskLauncher::isBusy(dispatch_)
    // and keep the button disabled while that task runs.
    connect(dispatch_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, dispatch_, &TransfersScreen::dispatchTransfer, "dispatch transfer");
    });
    addAction(dispatch_);

    // Until the current store is read the whole screen waits; a failed read says so in place.
    screenState_ = new ListStateView(buildMain());
    screenState_->setObjectName(QStringLiteral("transfersBody"));
    // Retry reruns the same load that the constructor starts.
    screenState_->setRetry(
        [this] { TaskLauncher::run(this, nullptr, &TransfersScreen::load, "open transfers"); });
    setBody(screenState_);

    // Connected before the first render and load, so no change made by start is missed; the first
    // render shows the state before any data arrives.
    connect(viewModel_, &TransfersScreenViewModel::changed, this, &TransfersScreen::render);
    render();
    TaskLauncher::run(this, nullptr, &TransfersScreen::load, "open transfers");
}

TransfersScreen::~TransfersScreen() = default;

QWidget* TransfersScreen::buildMain() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* main = new QWidget;
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tabs_ = new QTabBar(main);
    tabs_->setObjectName(QStringLiteral("transferTabs"));
    tabs_->setAccessibleName(QStringLiteral("Transfer pages"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->addTab(LineIcons::outbox(theme.primary), QStringLiteral("Outgoing Dispatches"));
    tabs_->addTab(LineIcons::inbox(theme.primary), QStringLiteral("Incoming Shipments"));
    auto* tabRow = new QWidget(main);
    tabRow->setProperty("appBar", true);
    tabRow->setAttribute(Qt::WA_StyledBackground);
    auto* tabLine = new QHBoxLayout(tabRow);
    tabLine->setContentsMargins(12, 0, 12, 0);
    tabLine->addWidget(tabs_);
    tabLine->addStretch(1);
    column->addWidget(tabRow);

    auto* content = new QWidget(main);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 14, 0, 0);
    contentColumn->setSpacing(12);

    figures_ = new QWidget(content);
    figures_->setObjectName(QStringLiteral("transferFigures"));
    auto* figureRow = new QHBoxLayout(figures_);
    figureRow->setContentsMargins(kScreenSideMargin, 0, kScreenSideMargin, 0);
    figureRow->setSpacing(12);
    inTransitValue_ = new FigureCard(QStringLiteral("figureInTransitValue"),
                                     QStringLiteral("In-Transit Inventory Value"), figures_);
    incomingCount_ = new FigureCard(QStringLiteral("figureIncoming"),
                                    QStringLiteral("Incoming Shipments"), figures_);
    incomingCount_->setNote(QStringLiteral("Awaiting store receipt"));
    outgoingCount_ = new FigureCard(QStringLiteral("figureOutgoing"),
                                    QStringLiteral("Outgoing Dispatches"), figures_);
    outgoingCount_->setNote(QStringLiteral("In transit to branches"));
    lossValue_ = new FigureCard(QStringLiteral("figureLoss"),
                                QStringLiteral("Transit Loss / Shrinkage"), figures_);
    lossValue_->setNote(QStringLiteral("Damaged or lost in transit"));
    // A stretch of 2 makes the in-transit value card twice as wide as each count card.
    figureRow->addWidget(inTransitValue_, 2);
    figureRow->addWidget(incomingCount_, 1);
    figureRow->addWidget(outgoingCount_, 1);
    figureRow->addWidget(lossValue_, 1);
    contentColumn->addWidget(figures_);

    filterBar_ = new QWidget(content);
    QWidget* filterBar = filterBar_;
    auto* filterRow = new QHBoxLayout(filterBar);
    filterRow->setContentsMargins(kScreenSideMargin, 0, kScreenSideMargin, 0);
    filterRow->setSpacing(12);
    search_ = new QLineEdit(filterBar);
    search_->setObjectName(QStringLiteral("transferSearch"));
    search_->setAccessibleName(QStringLiteral("Search transfers"));
    search_->setPlaceholderText(QStringLiteral("Search waybill, store, product..."));
    search_->addAction(LineIcons::search(theme.text), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(240);
    search_->setMaximumWidth(380);
    // Each keystroke goes straight to the view model's filter.
    connect(search_, &QLineEdit::textChanged, viewModel_, &TransfersScreenViewModel::setSearchText);
    filterRow->addWidget(search_, 1);
    chips_ = new ChipRow(filterBar);
    chips_->setObjectName(QStringLiteral("transferStatusChips"));
    chips_->setAccessibleName(QStringLiteral("Transfer status"));
    QList<ChipRow::Chip> chips;
    // Chip keys and texts come from the view model, so selectionChanged hands back keys the view
    // model knows.
    for (const auto& [key, text] : TransfersScreenViewModel::statusChips())
        chips.append({key, text});
    chips_->setChips(chips);
    connect(chips_, &ChipRow::selectionChanged, viewModel_,
            &TransfersScreenViewModel::setStatusChip);
    filterRow->addWidget(chips_, 2);
    contentColumn->addWidget(filterBar);

    pages_ = new QStackedWidget(content);
    pages_->setObjectName(QStringLiteral("transferPages"));
    // Outgoing must be page 0 and incoming page 1, because the tab index is used directly as the
    // page index below.
    pages_->addWidget(buildPage(&outgoingList_, &outgoingState_, false,
                                QStringLiteral("No outgoing dispatches found"),
                                QStringLiteral("Click \"Dispatch New Transfer\" to transfer stock "
                                               "to other stores.")));
    pages_->addWidget(buildPage(&incomingList_, &incomingState_, true,
                                QStringLiteral("No incoming shipments found"),
                                QStringLiteral("Transfers dispatched by other branches will "
                                               "appear here.")));
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    contentColumn->addWidget(pages_, 1);
    column->addWidget(content, 1);
    return main;
}

QWidget* TransfersScreen::buildPage(QListView** list, ListStateView** state, bool incoming,
                                    const QString& emptyTitle, const QString& emptyText) {
    const AppTheme& theme = AppTheme::lightTheme();
    // Each page shows its own model from the view model, chosen by the incoming flag.
    QAbstractItemModel* rows = incoming ? viewModel_->incoming() : viewModel_->outgoing();
    const QString prefix = incoming ? QStringLiteral("incoming") : QStringLiteral("outgoing");
    *list = makeRowListView(
        prefix + QStringLiteral("TransferList"),
        incoming ? QStringLiteral("Incoming shipments") : QStringLiteral("Outgoing dispatches"),
        rows, this);
    QListView* view = *list;
    view->setUniformItemSizes(false);
    view->setProperty("ground", QStringLiteral("page"));
    view->setAccessibleDescription(
        incoming ? QStringLiteral("Enter opens the waybill; Space receives the shipment.")
                 : QStringLiteral("Enter opens the waybill."));
    // The transfer is looked up through the view model on every call rather than held, so the
    // delegate, keys and buttons always read the row's current record.
    auto transferAt = [this, incoming](int row) -> const StockTransferRecord& {
        return incoming ? viewModel_->incomingAt(row) : viewModel_->outgoingAt(row);
    };
    auto waybill = [this, transferAt](int row) { openWaybill(transferAt(row)); };
    // The canReceive check lives here, so keys, delegate and button can all call this on any row
    // without starting a receive that is not allowed. TransfersScreen::receive takes the record by
    // value, so the task keeps its own copy.
    auto receive = [this, transferAt, incoming](int row) {
        const StockTransferRecord& transfer = transferAt(row);
        if (!TransfersScreenViewModel::canReceive(transfer, incoming)) return;
        TaskLauncher::run(this, nullptr, &TransfersScreen::receive, "receive transfer", transfer);
    };
    auto canReceive = [incoming](const StockTransferRecord& transfer) {
        return TransfersScreenViewModel::canReceive(transfer, incoming);
    };
    // The delegate is parented to the view, so it is deleted with it.
    view->setItemDelegate(new TransferCardDelegate({.transferAt = transferAt,
                                                    .canReceive = canReceive,
                                                    .openWaybill = waybill,
                                                    .receive = receive},
                                                   view));
    new CardKeys(view, waybill, receive);
    // The painted buttons of the card in hand are real ones, for Tab and screen readers. Each
    // new one goes first after the list, so Tab meets them left to right as they read.
    auto describe = [transferAt](const QModelIndex& index) {
        const StockTransferRecord& transfer = transferAt(index.row());
        return transfer.transferNumber + QStringLiteral(" to ") + transfer.destinationBranchName;
    };
    // rowButton is called only within buildPage, so its by-reference captures are still alive each
    // time it runs.
    const auto rowButton = [&](const QString& text, const QString& name, const char* variant,
                               const QIcon& icon,
                               std::function<QRect(const QModelIndex&, const QRect&)> place,
                               std::function<void(int)> press) {
        auto* button = new RowButton(text, view, std::move(place), describe);
        button->setObjectName(prefix + name);
        button->setProperty("variant", QString::fromLatin1(variant));
        button->setIcon(icon);
        connect(button, &RowButton::pressedOn, this,
                [press](const QModelIndex& index) { press(index.row()); });
    };
    // Created before the waybill button so that, with each new button placed first after the list,
    // Tab reaches Waybill Note and then this one. An empty rect stands for no button on cards that
    // cannot be received.
    rowButton(
        QStringLiteral("Receive Goods into Stock"), QStringLiteral("ReceiveRow"), "filled",
        LineIcons::box(theme.surface),
        [view, transferAt, canReceive](const QModelIndex& index, const QRect& row) {
            return canReceive(transferAt(index.row()))
                       ? TransferCardDelegate::receiveRect(row, view->font())
                       : QRect();
        },
        receive);
    rowButton(
        QStringLiteral("Waybill Note"), QStringLiteral("WaybillRow"), "outlined",
        LineIcons::printer(theme.primary),
        [view, transferAt, canReceive](const QModelIndex& index, const QRect& row) {
            // The waybill rect shifts depending on whether the receive button sits beside it, so
            // both placements must use the same canReceive answer as the delegate.
            return TransferCardDelegate::waybillRect(row, view->font(),
                                                     canReceive(transferAt(index.row())));
        },
        waybill);

    auto* empty = new QWidget;
    empty->setObjectName(prefix + QStringLiteral("Empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(LineIcons::swap(theme.hint).pixmap(56, 56));
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    QLabel* title = label(emptyTitle, QStringLiteral("dialogTitle"), empty);
    title->setObjectName(prefix + QStringLiteral("EmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(title);
    QLabel* text = label(emptyText, QStringLiteral("hint"), empty);
    text->setObjectName(prefix + QStringLiteral("EmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    emptyColumn->addWidget(text);
    emptyColumn->addStretch(2);

    // Both pages wait for, and fail with, the one live list they are cut from.
    *state = new ListStateView(view, viewModel_->transfers(), rows);
    (*state)->setObjectName(prefix + QStringLiteral("State"));
    (*state)->setEmptyWidget(empty);
    (*state)->setRetry([this] { viewModel_->reloadTransfers(); });
    return *state;
}

void TransfersScreen::render() {
    const bool loading = viewModel_->isLoading();
    // A load failure is shown ahead of loading, so a failed read keeps its message even when a
    // reload is under way.
    if (const std::optional<QString> failure = viewModel_->loadFailure())
        screenState_->showFailed(*failure);
    else if (loading)
        screenState_->showLoading();
    else
        screenState_->showList();
    setSubtitle(viewModel_->activeStoreText());
    // Besides loading, a dispatch dialog still open keeps the button disabled.
    dispatch_->setEnabled(!loading && !TaskLauncher::isBusy(dispatch_));
    renderSwitcher();
    // The filters stand over a list: until it has come, only its state shows.
    filterBar_->setVisible(viewModel_->hasTransfers());

    // The figures stay hidden until the view model has a summary.
    const std::optional<TransferAuditSummary> summary = viewModel_->summary();
    figures_->setVisible(summary.has_value());
    if (summary) {
        inTransitValue_->setValue(Money::formatNaira(summary->inTransitValueKobo));
        // For example, an inTransitCount of 3 gives the note "3 active shipments on road".
        inTransitValue_->setNote(QString::number(summary->inTransitCount) +
                                 QStringLiteral(" active shipments on road"));
        // Goods waiting here want a hand first; goods on their way out are only news.
        incomingCount_->setValue(QString::number(summary->incomingCount),
                                 summary->incomingCount >= 1 ? Tone::critical : Tone::neutral);
        // Zero outgoing shipments stay neutral, and one or more turns the value accent.
        outgoingCount_->setValue(QString::number(summary->outgoingCount),
                                 summary->outgoingCount >= 1 ? Tone::accent : Tone::neutral);
        // Any loss of 1 kobo or more turns the value to the warning tone.
        lossValue_->setValue(Money::formatNaira(summary->transitLossValueKobo),
                             summary->transitLossValueKobo >= 1 ? Tone::warning : Tone::neutral);
    }
    // Cards whose receive button came or went need their new size and paint.
    outgoingList_->doItemsLayout();
    incomingList_->doItemsLayout();
}

// Rebuilds the items only when the branch list differs from what is shown. The QSignalBlocker
// keeps clear, addItem and setCurrentIndex from emitting while the switcher is brought in line.
void TransfersScreen::renderSwitcher() {
    const std::vector<BranchRecord>& branches = viewModel_->branches();
    switcher_->setVisible(!branches.empty());
    const QSignalBlocker quiet(switcher_);
    // Compares count, then each item's id and label in order; any mismatch triggers a full
    // rebuild.
    bool same = switcher_->count() == int(branches.size());
    for (int i = 0; same && i < switcher_->count(); ++i)
        same = switcher_->itemData(i).toString() == branches[std::size_t(i)].id &&
               switcher_->itemText(i) ==
                   TransfersScreenViewModel::switchLabel(branches[std::size_t(i)]);
    if (!same) {
        switcher_->clear();
        const QIcon shop = LineIcons::storefront(AppTheme::lightTheme().primary);
        for (const BranchRecord& branch : branches)
            switcher_->addItem(shop, TransfersScreenViewModel::switchLabel(branch), branch.id);
    }
    const std::optional<BranchRecord>& current = viewModel_->currentBranch();
    // With no current branch, or one missing from the items, findData returns -1 and the switcher
    // shows no selection.
    switcher_->setCurrentIndex(current ? switcher_->findData(current->id) : -1);
}

void TransfersScreen::openWaybill(const StockTransferRecord& transfer) {
    WaybillDialog::show(this, transfer);
}

QCoro::Task<> TransfersScreen::load() {
    auto starting = viewModel_->start();
    co_await starting;
}

QCoro::Task<> TransfersScreen::switchBranch(QString branchId) {
    auto switching = viewModel_->switchBranch(std::move(branchId));
    co_await switching;
}

QCoro::Task<> TransfersScreen::dispatchTransfer() {
    // The QPointer tells whether the screen was destroyed while the dialog was open; after the
    // await, nothing on this may be used unless self is still set.
    QPointer<TransfersScreen> self(this);
    auto closed = CreateTransferDialog::show(this, {.transfers = viewModel_->services().transfers,
                                                    .products = viewModel_->services().products});
    std::optional<StockTransferRecord> sent = co_await closed;
    // A dialog closed without sending gives nullopt and ends the task quietly.
    if (!self || !sent) co_return;
    // With no Messenger found, the message is skipped but the waybill still opens.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(QStringLiteral("Dispatched transfer ") + sent->transferNumber +
                                   QStringLiteral(" to ") + sent->destinationBranchName +
                                   QStringLiteral("."),
                               MessageKind::Success);
    openWaybill(*sent);
}

QCoro::Task<> TransfersScreen::receive(StockTransferRecord transfer) {
    // Uses the same destruction guard as dispatchTransfer; the message uses the copy taken before
    // the dialog, not the returned record.
    QPointer<TransfersScreen> self(this);
    auto closed = ReceiveTransferDialog::show(this, transfer, viewModel_->services().transfers);
    std::optional<StockTransferRecord> received = co_await closed;
    if (!self || !received) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(QStringLiteral("Successfully received shipment ") +
                                   transfer.transferNumber +
                                   QStringLiteral(" into store inventory."),
                               MessageKind::Success);
}

}  // namespace quillo
