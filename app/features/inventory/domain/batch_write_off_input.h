#pragma once

#include "features/inventory/domain/product_batch_record.h"
#include "features/inventory/domain/write_off_batch_command.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillo {

// The write-off dialog's fields as typed and chosen, for one batch.
struct BatchWriteOffInput {
    QString quantity{};
    QString reason{};
    QString authorizedBy{};
    QString notes{};
};

struct BatchWriteOffErrors {
    QString quantity{};
    QString authorizedBy{};

    bool any() const { return !quantity.isEmpty() || !authorizedBy.isEmpty(); }
};

// The reasons offered, sent as they read; the first is the default.
QStringList batchWriteOffReasons();
BatchWriteOffErrors checkBatchWriteOff(const ProductBatchRecord& batch,
                                       const BatchWriteOffInput& input);
// The loss the typed quantity stands for; a quantity that does not read counts as 0.
qint64 batchWriteOffLossKobo(const ProductBatchRecord& batch, const QString& quantity);
std::optional<WriteOffBatchCommand> readBatchWriteOff(const ProductBatchRecord& batch,
                                                      const BatchWriteOffInput& input);

}  // namespace quillo
