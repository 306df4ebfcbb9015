#pragma once

#include "core/domain/notice.h"
#include "core/domain/stream.h"
#include "features/transfers/domain/branch_record.h"
#include "features/transfers/domain/stock_transfer_record.h"
#include "features/transfers/domain/transfer_audit_summary.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QAbstractItemModel;

namespace quillo {

class PredicateFilterModel;
class ProductRepository;
class TransfersRepository;

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// The rules of the transfers screen: the current store and the switch to another, the one live
// list of transfers split into the outgoing and incoming pages by the current store, the search
// and status filter over both, and the figures over the list already held.
class TransfersScreenViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        TransfersRepository& transfers;
        // The dispatch dialog's catalogue.
        ProductRepository& products;
    };

    static inline const QString kAllChip = QStringLiteral("all");

    explicit TransfersScreenViewModel(Services services, QObject* parent = nullptr);
    ~TransfersScreenViewModel() override;

    Services services() const { return services_; }

    // Reads the current store (seeding the branches on an empty store) and starts following the
    // branches and the transfers. A failed read leaves the screen with its failure.
    QCoro::Task<> start();
    // Asks for the transfers again, after a failed read.
    void reloadTransfers();
    // Makes the branch the current store and reads it back. A refusal changes nothing and shows
    // nothing; it goes to the log.
    QCoro::Task<> switchBranch(QString branchId);

    // Until the current store has been read once.
    bool isLoading() const { return !currentBranch_; }
    // Why the current store could not be read, in staff words.
    const std::optional<QString>& loadFailure() const { return loadFailure_; }
    const std::optional<BranchRecord>& currentBranch() const { return currentBranch_; }
    QString activeStoreText() const;
    const std::vector<BranchRecord>& branches() const { return branches_; }
    static QString switchLabel(const BranchRecord& branch);

    LiveListModel<StockTransferRecord>* transfers() const { return transfers_; }
    bool hasTransfers() const;
    // The pages' rows in the list's order (newest first), as the filter leaves them.
    QAbstractItemModel* outgoing() const;
    QAbstractItemModel* incoming() const;
    const StockTransferRecord& outgoingAt(int row) const;
    const StockTransferRecord& incomingAt(int row) const;

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    // The chips' keys and labels, "All Transfers" first.
    static std::vector<std::pair<QString, QString>> statusChips();
    QString statusChip() const;
    void setStatusChip(const QString& key);

    // The figures of the current store over the transfers held; none until both have arrived.
    std::optional<TransferAuditSummary> summary() const;

    // Search text (already trimmed) and status filter, as both pages apply them. The search
    // folds letter case over all of Unicode.
    static bool passes(const StockTransferRecord& transfer, const QString& search,
                       std::optional<TransferStatus> status);
    // Only an incoming transfer still on the road can be received.
    static bool canReceive(const StockTransferRecord& transfer, bool incomingPage);

signals:
    void changed();

private:
    void refilter();

    Services services_;
    std::optional<BranchRecord> currentBranch_;
    std::optional<QString> loadFailure_;
    std::vector<BranchRecord> branches_;
    LiveListModel<StockTransferRecord>* transfers_;
    PredicateFilterModel* outgoing_;
    PredicateFilterModel* incoming_;
    QString searchText_;
    std::optional<TransferStatus> statusFilter_;
    Subscription branchesFeed_;
    bool started_ = false;
};

}  // namespace quillo
