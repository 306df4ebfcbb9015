/*
 * Holds the two live list models the history screen shows, keyed by sale id and by return number,
 * and the summary figures worked out from the sales. Each model has one column whose text, for
 * display and accessibility roles, is the same parts the delegates paint, joined by commas. start
 * attaches both models to the repositories' watch streams. Any row, data or state change in either
 * model recomputes the figures and emits changed. The static text helpers are shared with the
 * delegates, so painted and spoken text agree.
 */
#include "features/sales/presentation/sales_history_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "features/returns/application/returns_repository.h"
#include "features/sales/application/sales_repository.h"

namespace quillo {

namespace {

const QString kWalkIn = QStringLiteral("Walk-in");

// Only an absent value becomes "Walk-in"; an empty string is kept as it is.
QString textOrWalkIn(const std::optional<QString>& text) {
    return text ? *text : kWalkIn;
}

}  // namespace

SalesHistoryViewModel::SalesHistoryViewModel(SalesRepository& sales, ReturnsRepository& returns,
                                             std::optional<QString> openShiftId,
                                             std::optional<QString> staffName,
                                             bool showProcessReturn, QObject* parent)
    : QObject(parent),
      sales_(sales),
      returns_(returns),
      openShiftId_(std::move(openShiftId)),
      staffName_(std::move(staffName)),
      showProcessReturn_(showProcessReturn) {
    // Other roles get an empty QVariant. The text is the receipt number, the upper-cased payment
    // method, the customer (when not blank), the completion time and the total, joined by ", ".
    saleRows_ =
        new LiveListModel<Sale>([](const Sale& s) { return s.id; },
                                {{QStringLiteral("Sale"),
                                  [](const Sale& s, int role) -> QVariant {
                                      if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
                                          return {};
                                      QStringList parts{s.receiptNumber, paymentTag(s)};
                                      if (const auto customer = customerTag(s)) parts << *customer;
                                      parts << completedText(s) << Money::formatNaira(s.totalKobo);
                                      return parts.join(QStringLiteral(", "));
                                  }}},
                                this);
    returnRows_ = new LiveListModel<ReturnRecord>(
        [](const ReturnRecord& r) { return r.returnNumber; },
        {{QStringLiteral("Return"),
          [](const ReturnRecord& r, int role) -> QVariant {
              if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
              return QStringList{r.returnNumber, r.refundMethod.label(), returnDetail(r),
                                 Money::formatNaira(r.totalRefundKobo)}
                  .join(QStringLiteral(", "));
          }}},
        this);
    // Figures for an empty list: zero revenue, a count of zero and a zero average.
    figures_ = figuresOf({});

    // Every change of the sales can change the figures.
    const auto refresh = [this] {
        figures_ = figuresOf(saleRows_->rows());
        emit changed();
    };
    // The casts give the initializer list one element type, so both models share the same
    // connections.
    for (KeyedListModel* rows :
         {static_cast<KeyedListModel*>(saleRows_), static_cast<KeyedListModel*>(returnRows_)}) {
        connect(rows, &KeyedListModel::stateChanged, this, refresh);
        connect(rows, &QAbstractItemModel::rowsInserted, this, refresh);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, refresh);
        connect(rows, &QAbstractItemModel::modelReset, this, refresh);
        connect(rows, &QAbstractItemModel::dataChanged, this, refresh);
    }
}

SalesHistoryViewModel::~SalesHistoryViewModel() = default;

void SalesHistoryViewModel::start() {
    saleRows_->listen(sales_.watchSales());
    returnRows_->listen(returns_.watchReturns());
}

SalesHistoryViewModel::Figures SalesHistoryViewModel::figuresOf(const std::vector<Sale>& sales) {
    qint64 revenue = 0;
    for (const Sale& sale : sales) revenue += sale.totalKobo;
    const auto count = qint64(sales.size());
    // Whole kobo: the fraction of the quotient is dropped, not rounded.
    const qint64 average = count == 0 ? 0 : revenue / count;
    // For three sales the heading reads "Transaction History (3)".
    return {Money::formatNaira(revenue), Money::formatInt(count) + QStringLiteral(" Orders"),
            Money::formatNaira(average),
            QStringLiteral("Transaction History (") + Money::formatInt(count) + QLatin1Char(')')};
}

QString SalesHistoryViewModel::paymentTag(const Sale& sale) {
    return sale.paymentMethod.toUpper();
}

std::optional<QString> SalesHistoryViewModel::customerTag(const Sale& sale) {
    // nullopt for a missing or whitespace-only name; otherwise the name is returned untrimmed.
    if (!sale.customerName || sale.customerName->trimmed().isEmpty()) return std::nullopt;
    return sale.customerName;
}

QString SalesHistoryViewModel::completedText(const Sale& sale) {
    return formatDateTime(sale.completedAt);
}

QString SalesHistoryViewModel::returnDetail(const ReturnRecord& record) {
    // With no receipt and no customer this gives "Ref: Walk-in · Customer: Walk-in · " followed by
    // the formatted creation time.
    return QStringLiteral("Ref: ") + textOrWalkIn(record.originalReceiptNumber) +
           QStringLiteral(" · Customer: ") + textOrWalkIn(record.customerName) +
           QStringLiteral(" · ") + formatDateTime(record.createdAt);
}

}  // namespace quillo
