/*
 * Sums each amount over the command's lines, so an empty command totals zero. totalRefundKobo adds
 * the three sums, so stored totals follow the drafts exactly.
 */
#include "features/returns/domain/process_return_command.h"

namespace quillo {

qint64 ProcessReturnCommand::subtotalKobo() const {
    qint64 sum = 0;
    for (const ReturnLineDraft& line : lines) sum += line.lineTotalKobo;
    return sum;
}

qint64 ProcessReturnCommand::vatKobo() const {
    qint64 sum = 0;
    for (const ReturnLineDraft& line : lines) sum += line.vatKobo;
    return sum;
}

qint64 ProcessReturnCommand::salesTaxKobo() const {
    qint64 sum = 0;
    for (const ReturnLineDraft& line : lines) sum += line.salesTaxKobo;
    return sum;
}

}  // namespace quillo
