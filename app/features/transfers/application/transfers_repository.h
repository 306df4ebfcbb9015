#pragma once

#include "core/database/app_database.h"
#include "core/domain/clock.h"
#include "core/domain/id_generator.h"
#include "core/domain/permission_enforcement.h"
#include "features/transfers/domain/branch_record.h"
#include "features/transfers/domain/create_transfer_command.h"
#include "features/transfers/domain/receive_transfer_command.h"
#include "features/transfers/domain/stock_transfer_record.h"
#include "features/transfers/domain/transfer_audit_summary.h"

#include <qcoro/qcorotask.h>
#include <QFuture>

#include <memory>
#include <optional>
#include <vector>

namespace quillo {

class BatchRepository;

// Branches and the stock transfers between them. A dispatch takes its units out of stock and a
// receipt puts the units that arrived back; each is stored whole or not at all, with its
// movements, batch draw-down and outbox event in one transaction. The access guard runs before
// setCurrentBranch, createAndDispatchTransfer and receiveTransfer; reads and the seed are free.
class TransfersRepository : public PermissionEnforcement {
public:
    TransfersRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids,
                        BatchRepository& batches,
                        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    TransfersRepository(const TransfersRepository&) = delete;
    TransfersRepository& operator=(const TransfersRepository&) = delete;

    // The process's one batch repository, which the dispatch draws lots down through.
    BatchRepository& batches() const { return batches_; }

    // Seeds the four branches into an empty branch table; does nothing otherwise.
    QFuture<void> ensureDefaultBranches() const;
    // The branch flagged as this till's store, seeding the branches first when there are none.
    QFuture<BranchRecord> getCurrentBranch() const;
    QCoro::Task<> setCurrentBranch(QString branchId);
    // Active branches, headquarters first.
    Stream<std::vector<BranchRecord>> watchBranches() const;
    // Every transfer with its lines, newest first.
    Stream<std::vector<StockTransferRecord>> watchTransfers() const;
    QCoro::Task<StockTransferRecord> createAndDispatchTransfer(CreateTransferCommand command);
    QCoro::Task<StockTransferRecord> receiveTransfer(ReceiveTransferCommand command);
    // Figures over every transfer; the incoming and outgoing counts only with a branch.
    QFuture<TransferAuditSummary> getTransferAuditSummary(
        std::optional<QString> branchId = std::nullopt) const;

    // Synchronous cores, usable inside another operation's transaction.
    static void seedDefaultBranches(Conn& conn, const QDateTime& at);
    static BranchRecord currentBranch(Conn& conn);
    static std::vector<StockTransferRecord> allTransfers(Conn& conn);
    static TransferAuditSummary auditSummary(const std::vector<StockTransferRecord>& transfers,
                                             const std::optional<QString>& branchId);

private:
    StockTransferRecord dispatch(Conn& conn, const CreateTransferCommand& command);
    StockTransferRecord receive(Conn& conn, const ReceiveTransferCommand& command);

    AppDatabase& database_;
    std::unique_ptr<IdGenerator> ids_;
    BatchRepository& batches_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace quillo
