/*
 * Lays out the batch and expiry page: a row of audit cards, a filter bar and the batch table, all
 * driven by one BatchExpiryScreenViewModel. Each view-model change, each state change of its rows,
 * and each insert, removal or reset of its shown model runs render, which refreshes the cards, the
 * selected chip and the table viewport. The filter widgets write straight into the view model.
 * Receiving and writing off run as tasks that open a dialog and refresh the view model however the
 * dialog closed; a message appears only when the dialog returns a result.
 */
#include "features/inventory/presentation/batch_expiry_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_header.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_button.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/inventory/presentation/batch_expiry_tone.h"
#include "features/inventory/presentation/batch_row_delegate.h"
#include "features/inventory/presentation/receive_batch_dialog.h"
#include "features/inventory/presentation/write_off_batch_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace quillo {

namespace {

// A card title wraps before its bracketed part, never inside it: "Expired" over "(≤0 Days)".
QString keepBracketsWhole(QString title) {
    // The ')' is searched from the '(' onward, so only a pair in that order is treated; a title
    // missing either is returned unchanged.
    const int open = title.indexOf(QLatin1Char('('));
    const int close = title.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0) return title;
    // Example: "Critical (≤30 Days)" keeps "(≤30 Days)" on one line, and the title may still break
    // at the space before "(".
    for (int i = open; i < close; ++i)
        if (title[i] == QLatin1Char(' ')) title[i] = QChar(0x00A0);
    return title;
}

// The least a search field needs to show its hint whole.
constexpr int kSearchWidth = 200;

// Each name's position is the index that pairs its card with the view model's cards() in render
// and in the press handler.
const QStringList kCardNames = {QStringLiteral("auditCapital"), QStringLiteral("auditExpired"),
                                QStringLiteral("auditCritical"), QStringLiteral("auditWarning"),
                                QStringLiteral("auditSafe")};

}  // namespace

// Every widget is built before any signal is connected, so render never meets a missing member.
BatchExpiryScreen::BatchExpiryScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Batch & Expiry Date Tracking"), nullptr, parent),
      viewModel_(new BatchExpiryScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("batchExpiryScreen"));
    setAccessibleName(QStringLiteral("Batch & Expiry Date Tracking"));
    setSubtitle(QStringLiteral("FEFO Inventory Rotation & Capital-at-Risk Management"));
    receive_ = form_parts::button(QStringLiteral("Receive New Batch"),
                                  QStringLiteral("receiveBatch"), QStringLiteral("filled"), this);
    addAction(receive_);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    column->addWidget(buildAudit());
    column->addWidget(buildFilters());
    column->addWidget(buildTable(), 1);
    setBody(body);

    // A press runs receiveBatch as a task under the launcher instead of awaiting it here.
    connect(receive_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, receive_, &BatchExpiryScreen::receiveBatch, "receive batch");
    });
    // These signals cover every route by which the cards, the chip or the shown rows can change.
    connect(viewModel_, &BatchExpiryScreenViewModel::changed, this, &BatchExpiryScreen::render);
    connect(viewModel_->rows(), &KeyedListModel::stateChanged, this, &BatchExpiryScreen::render);
    connect(viewModel_->shown(), &QAbstractItemModel::rowsInserted, this,
            &BatchExpiryScreen::render);
    connect(viewModel_->shown(), &QAbstractItemModel::rowsRemoved, this,
            &BatchExpiryScreen::render);
    connect(viewModel_->shown(), &QAbstractItemModel::modelReset, this, &BatchExpiryScreen::render);
    // One render right after start shows whatever the view model already holds, without waiting
    // for its first signal.
    viewModel_->start();
    render();
}

QWidget* BatchExpiryScreen::buildAudit() {
    audit_ = new QWidget(this);
    auto* row = new QHBoxLayout(audit_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Five cards: card 0 is not pressable and takes double stretch; cards 1 to 4 each filter by
    // their status.
    for (int i = 0; i < 5; ++i) {
        auto* card = new FigureCard(kCardNames.at(i), {}, audit_);
        // A press on a status's card shows the batches of that status.
        if (i > 0) {
            card->setPressable(true);
            connect(card, &FigureCard::pressed, this, [this, i] {
                const auto cards = viewModel_->cards();
                // The view model may hold fewer cards than five, so the index is checked against
                // its current list. The filter comes from the card at the same position.
                if (i < cards.size()) viewModel_->setStatusFilter(cards.at(i).filter);
            });
        }
        cards_.append(card);
        row->addWidget(card, i == 0 ? 2 : 1);
    }
    // Hidden until render finds cards to show.
    audit_->hide();
    return audit_;
}

QWidget* BatchExpiryScreen::buildFilters() {
    auto* bar = new QWidget(this);
    filters_ = new QGridLayout(bar);
    filters_->setContentsMargins(0, 0, 0, 0);
    filters_->setHorizontalSpacing(12);
    filters_->setVerticalSpacing(8);
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("batchSearch"));
    search_->setAccessibleName(QStringLiteral("Search batches"));
    search_->setPlaceholderText(QStringLiteral("Search product or batch #..."));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(kSearchWidth);
    chips_ = new ChipRow(bar);
    chips_->setObjectName(QStringLiteral("batchStatusChips"));
    chips_->setChips({{QStringLiteral("all"), QStringLiteral("All Batches")},
                      {QStringLiteral("expired"), QStringLiteral("Expired")},
                      {QStringLiteral("critical"), QStringLiteral("Critical (≤30d)")},
                      {QStringLiteral("nearExpiry"), QStringLiteral("Warning (31-90d)")},
                      {QStringLiteral("safe"), QStringLiteral("Safe (>90d)")}});
    depleted_ = new ToggleSwitch(QStringLiteral("Show Depleted (0 Qty):"), bar);
    depleted_->setObjectName(QStringLiteral("showDepleted"));
    // Starts on one line; resizeEvent switches to two lines when the bar gets too narrow.
    arrangeFilters(false);

    connect(search_, &QLineEdit::textChanged, viewModel_,
            &BatchExpiryScreenViewModel::setSearchText);
    connect(chips_, &ChipRow::selectionChanged, this, [this](const QString& key) {
        // A chip's key maps to a status through statusOfKey. render sets the chip back from the
        // view model's filter, so a card press also moves the selected chip.
        viewModel_->setStatusFilter(BatchExpiryScreenViewModel::statusOfKey(key));
    });
    connect(depleted_, &QCheckBox::toggled, viewModel_,
            &BatchExpiryScreenViewModel::setShowDepleted);
    return bar;
}

QWidget* BatchExpiryScreen::buildTable() {
    auto* tableCard = new QFrame(this);
    tableCard->setProperty("card", true);
    auto* tableColumn = new QVBoxLayout(tableCard);
    tableColumn->setContentsMargins(1, 1, 1, 1);
    tableColumn->setSpacing(0);
    auto* header = new ListHeader(QStringLiteral("batchTableHeader"), BatchRowDelegate::kMargin,
                                  BatchRowDelegate::kMargin, tableCard);
    // Each caption over its column, whose cells keep 8 px clear on their right. A caption too
    // long for a narrow column breaks only between its two halves: the no-break spaces hold each
    // half together.
    header->setCellPadding(8);
    header->setWrapping(true);
    const QStringList headings = {QStringLiteral("PRODUCT & CATEGORY"),
                                  QStringLiteral("LOT / BATCH\u00A0#"),
                                  QStringLiteral("EXPIRY\u00A0& DAYS\u00A0LEFT"),
                                  QStringLiteral("STATUS"),
                                  QStringLiteral("QTY REMAINING"),
                                  QStringLiteral("UNIT\u00A0COST / AT\u00A0RISK"),
                                  QStringLiteral("ACTIONS")};
    // Stretch comes from the delegate's kStretch by column index, so kStretch needs an entry for
    // each heading. Only the last column, ACTIONS, is aligned right.
    for (int c = 0; c < headings.size(); ++c)
        header->addColumn(headings.at(c), BatchRowDelegate::kStretch[std::size_t(c)],
                          c == headings.size() - 1 ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    tableColumn->addWidget(header);
    table_ = makeRowListView(QStringLiteral("batchTable"), QStringLiteral("Batches"),
                             viewModel_->shown(), tableCard);
    table_->setProperty("plain", true);
    auto* rows = new BatchRowDelegate(viewModel_, table_);
    table_->setItemDelegate(rows);
    table_->setUniformItemSizes(true);
    // The first lambda places the button using the delegate's geometry. The second names the row
    // for accessibility, for example "X, batch L7".
    writeOff_ = new RowButton(
        QStringLiteral("Write Off"), table_,
        [rows](const QModelIndex& index, const QRect& row) {
            return rows->writeOffButton(index, row);
        },
        [this](const QModelIndex& index) {
            const ProductBatchRecord& batch = viewModel_->shownAt(index.row());
            return batch.productName + QStringLiteral(", batch ") + batch.batchNumber;
        });
    writeOff_->setObjectName(QStringLiteral("writeOffRow"));
    writeOff_->setProperty("variant", QStringLiteral("outlinedDestructive"));
    // The delegate learns of the button only after it is created, because the button itself needs
    // the delegate's geometry.
    rows->setWriteOffButton(writeOff_);
    connect(writeOff_, &RowButton::pressedOn, this,
            [this](const QModelIndex& index) { writeOffRow(index.row()); });
    tableColumn->addWidget(table_, 1);
    header->followScrollBar(table_);

    auto* empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(LineIcons::box(AppTheme::lightTheme().secondaryText).pixmap(48, 48));
    emptyColumn->addWidget(icon, 0, Qt::AlignCenter);
    QLabel* emptyTitle = form_parts::label(QStringLiteral("No matching batch records found"),
                                           QStringLiteral("section"), empty);
    emptyTitle->setObjectName(QStringLiteral("batchEmptyTitle"));
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignCenter);
    emptyColumn->addWidget(
        form_parts::label(
            QStringLiteral("Receive new stock lots or adjust filters to view batches."),
            QStringLiteral("hint"), empty),
        0, Qt::AlignCenter);
    emptyColumn->addStretch(2);
    // The state view wraps the table card and swaps in the empty widget or a retry. The state view
    // is returned, so it is what sits in the page's column.
    state_ = new ListStateView(tableCard, viewModel_->rows(), viewModel_->shown(), this);
    state_->setEmptyWidget(empty);
    state_->setRetry([this] { viewModel_->refresh(); });

    // A click counts as a write-off only when the cursor, mapped into the viewport, falls inside
    // the row's button rectangle; the rest of the row ignores clicks.
    connect(table_, &QListView::clicked, this, [this, rows](const QModelIndex& index) {
        const QPoint at = table_->viewport()->mapFromGlobal(QCursor::pos());
        if (rows->writeOffButton(index, table_->visualRect(index)).contains(at))
            writeOffRow(index.row());
    });
    return state_;
}

void BatchExpiryScreen::arrangeFilters(bool stacked) {
    // Each widget is removed first so that it sits in exactly one cell after being added again.
    filters_->removeWidget(search_);
    filters_->removeWidget(chips_);
    filters_->removeWidget(depleted_);
    if (stacked) {
        // Too narrow for one line: the chips get a line of their own, none of them cut off.
        filters_->addWidget(search_, 0, 0);
        filters_->addWidget(depleted_, 0, 1);
        // When stacked, the chips span both columns of the second row.
        filters_->addWidget(chips_, 1, 0, 1, 2);
        filters_->setColumnStretch(0, 1);
        filters_->setColumnStretch(1, 0);
        filters_->setColumnStretch(2, 0);
    } else {
        filters_->addWidget(search_, 0, 0);
        filters_->addWidget(chips_, 0, 1);
        filters_->addWidget(depleted_, 0, 2);
        filters_->setColumnStretch(0, 1);
        filters_->setColumnStretch(1, 2);
        filters_->setColumnStretch(2, 0);
    }
    filtersStacked_ = stacked;
}

void BatchExpiryScreen::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    const int room = filters_->parentWidget()->width();
    // The least one line needs is the search field's minimum width plus the chips' and toggle's
    // preferred widths and two gaps. Example: 200 + 420 + 180 + 24 = 824, so a bar 800 wide
    // stacks.
    const int oneLine = kSearchWidth + chips_->sizeHint().width() + depleted_->sizeHint().width() +
                        2 * filters_->horizontalSpacing();
    // The layout is rearranged only when the answer flips, not on every resize.
    if ((room < oneLine) != filtersStacked_) arrangeFilters(room < oneLine);
}

void BatchExpiryScreen::render() {
    const BatchExpiryScreenViewModel& vm = *viewModel_;
    const QList<BatchExpiryScreenViewModel::Card> cards = vm.cards();
    // The audit row stays hidden while the view model offers no cards.
    audit_->setVisible(!cards.isEmpty());
    // Only as many cards as both lists hold are updated.
    for (int i = 0; i < cards.size() && i < cards_.size(); ++i) {
        const BatchExpiryScreenViewModel::Card& card = cards.at(i);
        cards_.at(i)->setCaption(keepBracketsWhole(card.title));
        cards_.at(i)->setValue(card.value, card.accent);
        cards_.at(i)->setNote(card.footnote);
    }
    chips_->setSelectedKey(BatchExpiryScreenViewModel::statusKey(vm.statusFilter()));
    // The rows are painted by the delegate from the view model, so the viewport is repainted to
    // pick up changes.
    table_->viewport()->update();
}

void BatchExpiryScreen::writeOffRow(int shownRow) {
    // Rows out of range and batches with nothing remaining are ignored, whichever route the press
    // came by.
    if (shownRow < 0 || shownRow >= viewModel_->shown()->rowCount()) return;
    // The batch is copied because the task keeps it across the dialog, while the shown model may
    // change.
    const ProductBatchRecord batch = viewModel_->shownAt(shownRow);
    if (batch.quantityRemaining < 1) return;
    TaskLauncher::run(this, table_, &BatchExpiryScreen::writeOff, "write off batch", batch);
}

QCoro::Task<> BatchExpiryScreen::receiveBatch() {
    // The screen may be destroyed while the dialog is open, so the QPointer is checked after the
    // await before viewModel_ is touched.
    QPointer self(this);
    auto closed = ReceiveBatchDialog::show(this, viewModel_->services());
    std::optional<QString> received = co_await closed;
    if (!self) co_return;
    // The view model is refreshed however the dialog closed; the message is shown only for a batch
    // number that came back.
    viewModel_->refresh();
    if (!received) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(
            QStringLiteral("Successfully registered batch \"%1\".").arg(*received),
            MessageKind::Success);
}

QCoro::Task<> BatchExpiryScreen::writeOff(ProductBatchRecord batch) {
    QPointer self(this);
    // The dialog gets the batches service and the copied batch record.
    auto closed = WriteOffBatchDialog::show(this, viewModel_->services().batches, batch);
    std::optional<qint64> written = co_await closed;
    if (!self) co_return;
    viewModel_->refresh();
    // The message uses the count the dialog returned, with the batch number from the copy taken
    // before the dialog opened.
    if (!written) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(QStringLiteral("Successfully written off %1 units of batch \"%2\".")
                                   .arg(*written)
                                   .arg(batch.batchNumber),
                               MessageKind::Error);
}

}  // namespace quillo
