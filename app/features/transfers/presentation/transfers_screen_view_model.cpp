/*
 * Holds one live list of transfers, keyed by id, as the source of two filter models: outgoing
 * keeps rows sent from the current store and incoming keeps rows sent to it. refilter rebuilds
 * both predicates from the current branch, search text and status filter, so every setter that
 * changes one of those calls it. start reads the current branch and then follows the branch list,
 * and switchBranch sets the branch and reads it back. Any change to the list, branch, filters or
 * failure emits changed.
 */
#include "features/transfers/presentation/transfers_screen_view_model.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/models/live_list_model.h"
#include "core/models/predicate_filter_model.h"
#include "features/transfers/application/transfers_repository.h"
#include "features/transfers/presentation/transfer_card_model.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

namespace {

// The all chip comes first with no status, which means no status filter. statusChips, statusChip
// and setStatusChip all walk this one table, so a chip's key and its status are defined in a
// single place.
const std::vector<std::pair<QString, std::optional<TransferStatus>>>& chipStatuses() {
    static const std::vector<std::pair<QString, std::optional<TransferStatus>>> chips{
        {TransfersScreenViewModel::kAllChip, std::nullopt},
        {QStringLiteral("inTransit"), TransferStatus::inTransit},
        {QStringLiteral("received"), TransferStatus::received},
        {QStringLiteral("partiallyReceived"), TransferStatus::partiallyReceived},
    };
    return chips;
}

// Only text is folded here, so callers must pass an already folded needle; passes folds the search
// once and reuses it for every field.
bool folds(const QString& text, const QString& folded) {
    return text.toCaseFolded().contains(folded);
}

}  // namespace

// The list has a single role column, "Transfer", that returns the card's spoken text for both the
// display role and the accessible role. Any other role gets an empty QVariant.
TransfersScreenViewModel::TransfersScreenViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      transfers_(new LiveListModel<StockTransferRecord>(
          [](const StockTransferRecord& t) { return t.id; },
          {{QStringLiteral("Transfer"),
            [](const StockTransferRecord& t, int role) -> QVariant {
                if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
                return TransferCardModel::of(t).spokenText();
            }}},
          this)),
      outgoing_(new PredicateFilterModel(this)),
      incoming_(new PredicateFilterModel(this)) {
    outgoing_->setSourceModel(transfers_);
    incoming_->setSourceModel(transfers_);
    // No current branch is known yet, so both predicates reject every row and both pages start
    // empty.
    refilter();
    connect(transfers_, &KeyedListModel::stateChanged, this, &TransfersScreenViewModel::changed);
    // The figures follow every change of the list.
    connect(transfers_, &QAbstractItemModel::rowsInserted, this,
            &TransfersScreenViewModel::changed);
    connect(transfers_, &QAbstractItemModel::rowsRemoved, this, &TransfersScreenViewModel::changed);
    connect(transfers_, &QAbstractItemModel::layoutChanged, this,
            &TransfersScreenViewModel::changed);
    connect(transfers_, &QAbstractItemModel::dataChanged, this, &TransfersScreenViewModel::changed);
    connect(transfers_, &QAbstractItemModel::modelReset, this, &TransfersScreenViewModel::changed);
}

TransfersScreenViewModel::~TransfersScreenViewModel() = default;

QCoro::Task<> TransfersScreenViewModel::start() {
    if (started_) co_return;
    started_ = true;
    // The object may be destroyed while the coroutine is suspended. After each await the guard
    // then reads null and the coroutine returns without touching members.
    QPointer<TransfersScreenViewModel> self(this);
    // Clears the earlier failure text so a retry does not keep showing it while the read is
    // pending.
    if (loadFailure_) {
        loadFailure_.reset();
        emit changed();
    }
    // The transfers feed starts before the current branch is read and does not depend on the
    // outcome of that read.
    reloadTransfers();
    try {
        auto reading = services_.transfers.getCurrentBranch();
        BranchRecord current = co_await reading;
        if (!self) co_return;
        currentBranch_ = std::move(current);
    } catch (const std::exception& error) {
        const Notice failure =
            failureNotice(error, lcQuillo(), QStringLiteral("current store not read:"));
        if (!self) co_return;
        // Only the notice text is kept, for the failed state to show.
        loadFailure_ = failure.text;
        // Staff may ask again from the failed state.
        started_ = false;
        emit changed();
        co_return;
    }
    // The handle is kept in branchesFeed_. On an error branches_ keeps its previous contents,
    // which is empty if no list has arrived yet.
    branchesFeed_ = services_.transfers.watchBranches().listen(
        this,
        [this](const std::vector<BranchRecord>& branches) {
            branches_ = branches;
            emit changed();
        },
        [](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                // The switcher stays hidden; the rest of the screen works without it.
                qCWarning(lcQuillo) << "branch list not read:" << e.what();
            }
        });
    // currentBranch_ is now set, so the predicates can match rows on its id.
    refilter();
    emit changed();
}

void TransfersScreenViewModel::reloadTransfers() {
    transfers_->listen(services_.transfers.watchTransfers());
}

QCoro::Task<> TransfersScreenViewModel::switchBranch(QString branchId) {
    // Picking the store that is already current does nothing: no refilter and no changed.
    if (currentBranch_ && currentBranch_->id == branchId) co_return;
    QPointer<TransfersScreenViewModel> self(this);
    try {
        auto moving = services_.transfers.setCurrentBranch(branchId);
        co_await moving;
        if (!self) co_return;
        // Reads the branch back instead of building it from the id, so currentBranch_ holds the
        // record the repository reports.
        auto reading = services_.transfers.getCurrentBranch();
        BranchRecord current = co_await reading;
        if (!self) co_return;
        currentBranch_ = std::move(current);
    } catch (const std::exception& error) {
        // After a failure currentBranch_ keeps its previous value.
        qCWarning(lcQuillo) << "branch switch to" << branchId << "failed:" << error.what();
        if (!self) co_return;
    }
    // Also after a refusal, so a switcher that already shows the other branch goes back.
    refilter();
    emit changed();
}

// A branch named "Main" with code "MN" gives "Active Store: Main (MN)". The text is empty while no
// branch is known.
QString TransfersScreenViewModel::activeStoreText() const {
    if (!currentBranch_) return {};
    return QStringLiteral("Active Store: ") + currentBranch_->name + QStringLiteral(" (") +
           currentBranch_->code + QStringLiteral(")");
}

QString TransfersScreenViewModel::switchLabel(const BranchRecord& branch) {
    return QStringLiteral("Switch: ") + branch.code;
}

bool TransfersScreenViewModel::hasTransfers() const {
    return transfers_->state() == KeyedListModel::State::Ready;
}

QAbstractItemModel* TransfersScreenViewModel::outgoing() const {
    return outgoing_;
}

QAbstractItemModel* TransfersScreenViewModel::incoming() const {
    return incoming_;
}

// Takes a row of the filtered outgoing page and maps it to its source row in transfers_, whose
// record it returns.
const StockTransferRecord& TransfersScreenViewModel::outgoingAt(int row) const {
    return transfers_->rowAt(outgoing_->mapToSource(outgoing_->index(row, 0)).row());
}

const StockTransferRecord& TransfersScreenViewModel::incomingAt(int row) const {
    return transfers_->rowAt(incoming_->mapToSource(incoming_->index(row, 0)).row());
}

// Compares after trimming, so "abc " followed by "abc" changes nothing and emits nothing.
void TransfersScreenViewModel::setSearchText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == searchText_) return;
    searchText_ = trimmed;
    refilter();
    emit changed();
}

std::vector<std::pair<QString, QString>> TransfersScreenViewModel::statusChips() {
    std::vector<std::pair<QString, QString>> chips;
    for (const auto& [key, status] : chipStatuses())
        chips.emplace_back(key, status ? status->label() : QStringLiteral("All Transfers"));
    return chips;
}

QString TransfersScreenViewModel::statusChip() const {
    // statusFilter_ is only ever set from this table, and its initial empty value matches the all
    // chip, so a matching key is always found.
    for (const auto& [key, status] : chipStatuses())
        if (status == statusFilter_) return key;
    return kAllChip;
}

// An unknown key, or the chip that is already active, leaves the filter as it is and emits
// nothing.
void TransfersScreenViewModel::setStatusChip(const QString& key) {
    for (const auto& [chipKey, status] : chipStatuses()) {
        if (chipKey != key) continue;
        if (status == statusFilter_) return;
        statusFilter_ = status;
        refilter();
        emit changed();
        return;
    }
}

std::optional<TransferAuditSummary> TransfersScreenViewModel::summary() const {
    // Gives none until both the current branch and a ready list are present.
    if (!currentBranch_ || !hasTransfers()) return std::nullopt;
    return TransfersRepository::auditSummary(transfers_->rows(), currentBranch_->id);
}

bool TransfersScreenViewModel::passes(const StockTransferRecord& transfer, const QString& search,
                                      std::optional<TransferStatus> status) {
    // The status is checked first. With no search text every transfer of the right status passes.
    if (status && transfer.status != *status) return false;
    if (search.isEmpty()) return true;
    const QString folded = search.toCaseFolded();
    // Matches the transfer number, both branch names, the courier (treated as empty when absent)
    // and each line's product name. For example, the search "ab" matches a transfer numbered
    // "AB-12".
    if (folds(transfer.transferNumber, folded) || folds(transfer.sourceBranchName, folded) ||
        folds(transfer.destinationBranchName, folded) ||
        folds(transfer.courierOrDriver.value_or(QString()), folded))
        return true;
    for (const StockTransferLineRecord& line : transfer.lines)
        if (folds(line.productName, folded)) return true;
    return false;
}

bool TransfersScreenViewModel::canReceive(const StockTransferRecord& transfer, bool incomingPage) {
    // Only a transfer on the incoming page that is still in transit can be received.
    return incomingPage && transfer.status == TransferStatus::inTransit;
}

void TransfersScreenViewModel::refilter() {
    // Before the current store is known neither page has a transfer.
    const QString branchId = currentBranch_ ? currentBranch_->id : QString();
    // known tells an unknown branch apart from an empty branch id, so an unknown branch rejects
    // every row.
    const bool known = currentBranch_.has_value();
    // Copies the members into locals that the predicates capture by value. Later changes to the
    // members reach the pages only through another refilter.
    const QString search = searchText_;
    const std::optional<TransferStatus> status = statusFilter_;
    outgoing_->setPredicate(transfers_->rowPredicate([=](const StockTransferRecord& t) {
        return known && t.sourceBranchId == branchId && passes(t, search, status);
    }));
    incoming_->setPredicate(transfers_->rowPredicate([=](const StockTransferRecord& t) {
        return known && t.destinationBranchId == branchId && passes(t, search, status);
    }));
}

}  // namespace quillo
