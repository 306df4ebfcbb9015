#pragma once

#include "core/models/live_list_model.h"
#include "core/models/predicate_filter_model.h"
#include "features/inventory/domain/batch_expiry_audit_summary.h"
#include "features/inventory/domain/product_batch_record.h"
#include "features/inventory/presentation/inventory_screen_view_model.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <qcoro/qcorotask.h>
#include <QObject>

#include <optional>

namespace quillo {

// The batch screen's rules: the live batch list and its three filters (search, status, depleted
// switch), the audit of capital at risk, and every text and tone of a batch row.
class BatchExpiryScreenViewModel : public QObject {
    Q_OBJECT
public:
    using Services = InventoryScreenViewModel::Services;

    // A batch row's cells, worked out once per paint at the clock's time.
    struct Row {
        QString product;
        QString category;
        QString batchNumber;
        QString expiryDate;
        QString daysText;
        Tone daysTone = Tone::muted;
        bool daysBold = false;
        QString statusText;
        BatchExpiryStatus status = BatchExpiryStatus::safe;
        QString quantity;
        bool depleted = false;
        double fill = 0;
        Tone barTone = Tone::muted;
        QString unitCost;
        QString risk;
        Tone riskTone = Tone::muted;
    };

    // One audit card.
    struct Card {
        QString title;
        QString value;
        QString footnote;
        Tone accent = Tone::neutral;
        std::optional<BatchExpiryStatus> filter{};
    };

    explicit BatchExpiryScreenViewModel(Services services, QObject* parent = nullptr);

    const Services& services() const { return services_; }
    LiveListModel<ProductBatchRecord>* rows() const { return rows_; }
    PredicateFilterModel* shown() const { return shown_; }
    const ProductBatchRecord& shownAt(int shownRow) const;

    void start();
    // After a dialog closes: the audit is read again and the list subscribed afresh.
    void refresh();

    void setSearchText(const QString& text);
    void setStatusFilter(std::optional<BatchExpiryStatus> status);
    void setShowDepleted(bool show);
    std::optional<BatchExpiryStatus> statusFilter() const { return status_; }
    bool showDepleted() const { return showDepleted_; }

    const std::optional<BatchExpiryAuditSummary>& summary() const { return summary_; }
    // The five cards, once a summary arrived.
    QList<Card> cards() const;

    Row rowOf(const ProductBatchRecord& batch) const;
    bool passes(const ProductBatchRecord& batch) const;

    // The chips' keys, for ChipRow: "all" or the status's key.
    static QString statusKey(std::optional<BatchExpiryStatus> status);
    static std::optional<BatchExpiryStatus> statusOfKey(const QString& key);
    static QString daysText(qint64 days);

signals:
    void changed();

private:
    QCoro::Task<> readSummary();
    void listen();
    void refilter();

    Services services_;
    LiveListModel<ProductBatchRecord>* rows_;
    PredicateFilterModel* shown_;
    QString search_;
    std::optional<BatchExpiryStatus> status_;
    bool showDepleted_ = false;
    std::optional<BatchExpiryAuditSummary> summary_;
};

}  // namespace quillo
