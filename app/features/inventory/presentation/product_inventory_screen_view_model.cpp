/*
 * Holds one product's stock state: a model of its movements fed by the inventory repository's
 * movement watch, the batches with units left from a one-off read, and the stock adjustment call.
 * Every change to the movement model is re-emitted as stockChanged, because the stock figure and
 * the low-stock test are both derived from the movements. start begins the watch and the batch
 * read together, so it is called after the screen has connected to the signals.
 */
#include "features/inventory/presentation/product_inventory_screen_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/application/inventory_repository.h"
#include "features/inventory/domain/low_stock.h"
#include "features/inventory/presentation/stock_row_roles.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

namespace quillo {

ProductInventoryScreenViewModel::ProductInventoryScreenViewModel(Services services,
                                                                 CatalogProduct product,
                                                                 QObject* parent)
    : QObject(parent), services_(services), product_(std::move(product)) {
    // Movements carry no id; their place in the newest-first list is key enough, since a new
    // movement only ever arrives on top and the rows are values.
    movements_ = new LiveListModel<InventoryMovement>(
        [](const InventoryMovement& m) {
            // The key joins the ISO time, movement type, reference type, delta and reason. Two
            // movements equal in all five give the same key.
            return m.occurredAt.toString(Qt::ISODate) + m.movementType + m.referenceType +
                   QString::number(m.quantityDelta) + m.reason.value_or(QString());
        },
        {{QStringLiteral("Movement"),
          [](const InventoryMovement& m, int role) -> QVariant {
              switch (role) {
                  case Qt::DisplayRole:
                      return movementTitle(m);
                  case StockSubtitleRole:
                      return movementSubtitle(m);
                  case StockTrailingRole:
                      return movementTime(m);
                  case StockTrailingToneRole:
                      return int(Tone::muted);
                  case StockIconRole:
                      // A zero delta gets the removed icon, because only deltas above 0 count as
                      // added.
                      return int(m.quantityDelta > 0 ? StockIcon::added : StockIcon::removed);
                  default:
                      return {};
              }
          }}},
        this);
    // Inserts, removals, resets, data changes and state changes all re-emit stockChanged, since
    // each can change the sum that stockOnHand returns.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(movements_, signal, this, &ProductInventoryScreenViewModel::stockChanged);
    connect(movements_, &QAbstractItemModel::modelReset, this,
            &ProductInventoryScreenViewModel::stockChanged);
    connect(movements_, &QAbstractItemModel::dataChanged, this,
            &ProductInventoryScreenViewModel::stockChanged);
    connect(movements_, &KeyedListModel::stateChanged, this,
            &ProductInventoryScreenViewModel::stockChanged);
}

qint64 ProductInventoryScreenViewModel::stockOnHand() const {
    // While the model is not Ready, the figure the product was opened with is returned. Once
    // Ready, the sum of deltas replaces it: +20, -5 and -3 give 12.
    if (movements_->state() != KeyedListModel::State::Ready) return product_.stockOnHand;
    qint64 sum = 0;
    for (const InventoryMovement& m : movements_->rows()) sum += m.quantityDelta;
    return sum;
}

bool ProductInventoryScreenViewModel::isLowStock() const {
    // Copies the product with the live stock figure, so the shared isLowStock rule judges this
    // page the same way the list does, but against current stock.
    CatalogProduct now = product_;
    now.stockOnHand = stockOnHand();
    return quillo::isLowStock(now);
}

QString ProductInventoryScreenViewModel::reorderText() const {
    // A level of 0 or below gives empty text.
    if (product_.reorderLevel < 1) return {};
    return QStringLiteral("Reorder at ") + QString::number(product_.reorderLevel);
}

void ProductInventoryScreenViewModel::start() {
    // readBatches is started but not awaited, so start returns at once while the batch read
    // continues.
    movements_->listen(services_.inventory.watchMovements(product_.id));
    readBatches();
}

QCoro::Task<> ProductInventoryScreenViewModel::readBatches() {
    QPointer self(this);
    try {
        auto reading = services_.batches.getBatchesForProduct(product_.id);
        std::vector<ProductBatchRecord> read = co_await reading;
        if (!self) co_return;
        // Batches with nothing left are dropped, so a product whose batches are all used up shows
        // no batch card.
        std::erase_if(read, [](const ProductBatchRecord& b) { return b.quantityRemaining < 1; });
        batches_ = std::move(read);
        emit batchesChanged();
    } catch (const std::exception& error) {
        // The card stays out, as while the read is pending.
        qCWarning(lcQuillo) << "product batches read failed:" << error.what();
    }
}

QCoro::Task<std::optional<Notice>> ProductInventoryScreenViewModel::adjust(
    StockAdjustmentCommand command) {
    try {
        auto adjusting = services_.inventory.adjustStock(std::move(command));
        // The awaited call is inside try, so a refused adjustment lands in the catch instead of
        // propagating to the screen.
        co_await adjusting;
    } catch (const std::exception& error) {
        std::optional<Notice> refused =
            failureNotice(error, lcQuillo(), QStringLiteral("stock adjustment failed:"));
        // Whatever kind failureNotice chose is replaced with Default for every adjustment failure.
        refused->kind = MessageKind::Default;
        co_return refused;
    }
    co_return std::nullopt;
}

QString ProductInventoryScreenViewModel::expiryText(const ProductBatchRecord& batch,
                                                    const QDateTime& now) {
    // Only positive days read as still good. 0 and below are negated into the "ago" count, so -3
    // days becomes 3.
    const qint64 days = batch.daysUntilExpiry(now);
    if (days > 0) return QStringLiteral("Expires in %1 days").arg(days);
    return QStringLiteral("Expired %1d ago").arg(-days);
}

QString ProductInventoryScreenViewModel::movementTitle(const InventoryMovement& movement) {
    // Only deltas of 1 or more get a "+" sign. Negative deltas carry their own minus from
    // QString::number.
    return movement.movementType + QStringLiteral(": ") +
           (movement.quantityDelta >= 1 ? QStringLiteral("+") : QString()) +
           QString::number(movement.quantityDelta);
}

QString ProductInventoryScreenViewModel::movementSubtitle(const InventoryMovement& movement) {
    // A movement with no reason shows its reference type instead.
    return movement.reason.value_or(movement.referenceType);
}

QString ProductInventoryScreenViewModel::movementTime(const InventoryMovement& movement) {
    // The time is converted to local time before formatTimestamp, and a fixed ".000" is appended
    // to the result.
    return formatTimestamp(movement.occurredAt.toLocalTime()) + QStringLiteral(".000");
}

}  // namespace quillo
