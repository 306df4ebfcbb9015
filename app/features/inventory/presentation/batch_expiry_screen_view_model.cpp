/*
 * Holds the batch screen's state and turns batch records into row cells and audit cards. Records
 * stream into a LiveListModel keyed by batch id, and a PredicateFilterModel over it keeps only
 * those that pass the search and status filters; each filter change rebuilds the predicate and
 * emits changed(). The depleted switch does not filter locally: it replaces the live subscription
 * with a new watch. The audit summary is read asynchronously and refilters on arrival, because a
 * batch's status depends on the clock's current time. start() must be called to subscribe and read
 * the first time.
 */
#include "features/inventory/presentation/batch_expiry_screen_view_model.h"

#include "core/domain/clock.h"
#include "core/domain/date_formats.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

QString naira(qint64 kobo) {
    return Money::formatNaira(kobo);
}

bool contains(const QString& haystack, const QString& needle) {
    // Case folded over all of Unicode, not only ASCII.
    return haystack.contains(needle, Qt::CaseInsensitive);
}

}  // namespace

BatchExpiryScreenViewModel::BatchExpiryScreenViewModel(Services services, QObject* parent)
    : QObject(parent), services_(services) {
    // Rows are keyed by batch id so the live model can match incoming updates to the rows it
    // holds; the single column answers only DisplayRole, with the product name, because the row
    // delegate paints every cell from rowOf instead.
    rows_ = new LiveListModel<ProductBatchRecord>(
        [](const ProductBatchRecord& batch) { return batch.id; },
        {{QStringLiteral("Batch"),
          [](const ProductBatchRecord& batch, int role) -> QVariant {
              if (role == Qt::DisplayRole) return batch.productName;
              return {};
          }}},
        this);
    // The proxy gets its first predicate here, before any rows arrive.
    shown_ = new PredicateFilterModel(this);
    shown_->setSourceModel(rows_);
    refilter();
}

// Maps a row of the filtered view back to its source row and returns that record by reference;
// shownRow must be a valid row of shown_.
const ProductBatchRecord& BatchExpiryScreenViewModel::shownAt(int shownRow) const {
    return rows_->rowAt(shown_->mapToSource(shown_->index(shownRow, 0)).row());
}

void BatchExpiryScreenViewModel::start() {
    refresh();
}

// readSummary's task is started but not awaited, so refresh returns before the audit arrives.
void BatchExpiryScreenViewModel::refresh() {
    listen();
    readSummary();
}

void BatchExpiryScreenViewModel::listen() {
    // The watch is given the inverse of the depleted switch, so flipping the switch replaces the
    // whole subscription rather than filtering rows already held.
    rows_->listen(services_.batches.watchBatches(!showDepleted_));
    emit changed();
}

QCoro::Task<> BatchExpiryScreenViewModel::readSummary() {
    // Guards against this object being deleted while the read is pending; after the co_await, a
    // null self means no member may be touched.
    QPointer self(this);
    try {
        auto reading = services_.batches.getExpiryAuditSummary();
        BatchExpiryAuditSummary summary = co_await reading;
        if (!self) co_return;
        summary_ = summary;
        // The statuses may have moved on since the list was read.
        refilter();
        emit changed();
    } catch (const std::exception& error) {
        // The audit row stays as it was (or out).
        qCWarning(lcQuillo) << "batch audit read failed:" << error.what();
    }
}

void BatchExpiryScreenViewModel::setSearchText(const QString& text) {
    // Surrounding spaces are dropped before the comparison, so typing a trailing space neither
    // refilters nor emits changed().
    const QString trimmed = text.trimmed();
    if (trimmed == search_) return;
    search_ = trimmed;
    refilter();
}

void BatchExpiryScreenViewModel::setStatusFilter(std::optional<BatchExpiryStatus> status) {
    // A repeated value returns early, so no refilter and no changed() fire.
    if (status == status_) return;
    status_ = status;
    refilter();
}

void BatchExpiryScreenViewModel::setShowDepleted(bool show) {
    // Unlike the other two setters, this one resubscribes instead of refiltering.
    if (show == showDepleted_) return;
    showDepleted_ = show;
    listen();
}

void BatchExpiryScreenViewModel::refilter() {
    // The lambda captures this, so the predicate reads search_ and status_ each time the proxy
    // calls it.
    shown_->setPredicate(
        rows_->rowPredicate([this](const ProductBatchRecord& batch) { return passes(batch); }));
    emit changed();
}

bool BatchExpiryScreenViewModel::passes(const ProductBatchRecord& batch) const {
    // A batch passes when the search is empty or matches, case-insensitively, its product name,
    // batch number or supplier (an absent supplier counts as empty text), and when no status is
    // chosen or its status now equals the chosen one; e.g. search "rice" with critical chosen
    // keeps only critical batches whose name, number or supplier contains "rice".
    if (!search_.isEmpty() && !contains(batch.productName, search_) &&
        !contains(batch.batchNumber, search_) &&
        !contains(batch.supplierName.value_or(QString()), search_))
        return false;
    return !status_ || batch.status(services_.clock.now()) == *status_;
}

QString BatchExpiryScreenViewModel::daysText(qint64 days) {
    // Examples: -3 gives "Expired 3d ago", 0 gives "Expires Today", 12 gives "12 days left".
    if (days < 0) return QStringLiteral("Expired %1d ago").arg(-days);
    if (days == 0) return QStringLiteral("Expires Today");
    return QStringLiteral("%1 days left").arg(days);
}

BatchExpiryScreenViewModel::Row BatchExpiryScreenViewModel::rowOf(
    const ProductBatchRecord& batch) const {
    // Every cell reads one clock instant, so days, status and tones agree within the row.
    const QDateTime now = services_.clock.now();
    const qint64 days = batch.daysUntilExpiry(now);
    const BatchExpiryStatus status = batch.status(now);
    // Anything below one counts as depleted, negative quantities included.
    const bool depleted = batch.quantityRemaining < 1;
    const bool atRisk =
        status == BatchExpiryStatus::expired || status == BatchExpiryStatus::critical;
    Row row;
    row.product = batch.productName;
    row.category = batch.categoryName.value_or(QStringLiteral("General FMCG"));
    row.batchNumber = batch.batchNumber;
    row.expiryDate = formatDateWithMonthName(batch.expiryDate);
    row.daysText = daysText(days);
    // 0 days or fewer is critical, 1 to 30 expiring soon, above 30 muted; e.g. 30 days is
    // expiringSoon and bold, while 31 is muted and plain.
    row.daysTone = days <= 0 ? Tone::critical : days <= 30 ? Tone::expiringSoon : Tone::muted;
    row.daysBold = days <= 30;
    row.status = status;
    switch (status) {
        case BatchExpiryStatus::expired:
            row.statusText = QStringLiteral("EXPIRED");
            break;
        case BatchExpiryStatus::critical:
            row.statusText = QStringLiteral("CRITICAL");
            break;
        case BatchExpiryStatus::nearExpiry:
            row.statusText = QStringLiteral("NEAR EXPIRY");
            break;
        case BatchExpiryStatus::safe:
            row.statusText = QStringLiteral("SAFE");
            break;
    }
    row.quantity = QString::number(batch.quantityRemaining) + QStringLiteral(" / ") +
                   QString::number(batch.quantityReceived);
    row.depleted = depleted;
    // Remaining over received, clamped to 0..1, and 0 when nothing was received so there is no
    // division by zero; e.g. 15 left of 60 fills a quarter of the bar.
    row.fill = batch.quantityReceived == 0
                   ? 0
                   : std::clamp(double(batch.quantityRemaining) / double(batch.quantityReceived),
                                0.0, 1.0);
    // Depleted takes precedence over days; otherwise more than 30 days is accent and the rest
    // expiring soon.
    row.barTone = depleted ? Tone::muted : days > 30 ? Tone::accent : Tone::expiringSoon;
    row.unitCost = naira(batch.costPriceKobo);
    // Remaining quantity times unit cost in kobo, e.g. 40 × 25,000 = 1,000,000 kobo, then
    // formatted as naira.
    row.risk = QStringLiteral("Risk: ") + naira(batch.quantityRemaining * batch.costPriceKobo);
    row.riskTone = atRisk ? Tone::critical : Tone::muted;
    return row;
}

QList<BatchExpiryScreenViewModel::Card> BatchExpiryScreenViewModel::cards() const {
    // No cards until a summary has arrived. The first card sums expired and critical value, is
    // critical from one kobo upward and success at zero, and carries no filter; the count cards
    // take their tone only when their count is at least one and are neutral at zero, except the
    // safe card, which is always success.
    if (!summary_) return {};
    const BatchExpiryAuditSummary& s = *summary_;
    const qint64 atRisk = s.expiredValueKobo + s.criticalValueKobo;
    const auto count = [](qint64 n, Tone tone) { return n >= 1 ? tone : Tone::neutral; };
    return {
        {QStringLiteral("Capital at Risk (Expired + Critical)"), naira(atRisk),
         QStringLiteral("Expired: ") + naira(s.expiredValueKobo) + QStringLiteral(" | Critical: ") +
             naira(s.criticalValueKobo),
         atRisk >= 1 ? Tone::critical : Tone::success, std::nullopt},
        {QStringLiteral("Expired (≤0 Days)"), QString::number(s.expiredCount),
         QStringLiteral("Immediate write-off"), count(s.expiredCount, Tone::critical),
         BatchExpiryStatus::expired},
        {QStringLiteral("Critical (≤30 Days)"), QString::number(s.criticalCount),
         QStringLiteral("Discount / Promo alert"), count(s.criticalCount, Tone::expiringSoon),
         BatchExpiryStatus::critical},
        {QStringLiteral("Warning (31-90 Days)"), QString::number(s.nearExpiryCount),
         QStringLiteral("Monitor stock movement"), count(s.nearExpiryCount, Tone::nearExpiry),
         BatchExpiryStatus::nearExpiry},
        {QStringLiteral("Safe (>90 Days)"), QString::number(s.safeCount),
         QStringLiteral("Adequate shelf-life"), Tone::success, BatchExpiryStatus::safe},
    };
}

QString BatchExpiryScreenViewModel::statusKey(std::optional<BatchExpiryStatus> status) {
    // An empty optional gives "all"; safe breaks out of the switch to the return below it.
    if (!status) return QStringLiteral("all");
    switch (*status) {
        case BatchExpiryStatus::expired:
            return QStringLiteral("expired");
        case BatchExpiryStatus::critical:
            return QStringLiteral("critical");
        case BatchExpiryStatus::nearExpiry:
            return QStringLiteral("nearExpiry");
        case BatchExpiryStatus::safe:
            break;
    }
    return QStringLiteral("safe");
}

std::optional<BatchExpiryStatus> BatchExpiryScreenViewModel::statusOfKey(const QString& key) {
    // Reverses statusKey by trying each status in turn; "all" or any unknown key gives nullopt,
    // which means no status filter.
    for (BatchExpiryStatus status : {BatchExpiryStatus::expired, BatchExpiryStatus::critical,
                                     BatchExpiryStatus::nearExpiry, BatchExpiryStatus::safe})
        if (statusKey(status) == key) return status;
    return std::nullopt;
}

}  // namespace quillo
