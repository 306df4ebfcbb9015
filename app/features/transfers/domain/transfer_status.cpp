/*
 * Maps TransferStatus to and from its stored text through a single code table, and gives each
 * value its display label.
 */
#include "features/transfers/domain/transfer_status.h"

#include "core/domain/stored_code.h"

namespace quillo {
namespace {

// The five canonical codes come first, one per value. The last three rows are extra spellings that
// read as in transit or partially received.
constexpr StoredCode<TransferStatus::Value> kTransferStatusCodes[] = {
    {"DRAFT", TransferStatus::draft},
    {"IN_TRANSIT", TransferStatus::inTransit},
    {"RECEIVED", TransferStatus::received},
    {"PARTIALLY_RECEIVED", TransferStatus::partiallyReceived},
    {"CANCELLED", TransferStatus::cancelled},
    {"INTRANSIT", TransferStatus::inTransit},
    {"DISPATCHED", TransferStatus::inTransit},
    {"PARTIAL", TransferStatus::partiallyReceived},
};

}  // namespace

TransferStatus TransferStatus::fromString(const QString& text) {
    return readStoredCode(text, kTransferStatusCodes, draft);
}

QString TransferStatus::code() const {
    return storedCodeOf(value_, kTransferStatusCodes);
}

QString TransferStatus::label() const {
    switch (value_) {
        case draft:
            return QStringLiteral("Draft");
        case inTransit:
            return QStringLiteral("In Transit");
        case received:
            return QStringLiteral("Received");
        case partiallyReceived:
            return QStringLiteral("Partially Received");
        case cancelled:
            return QStringLiteral("Cancelled");
    }
    // Reached only when value_ holds a number outside the enum, because every named value returns
    // inside the switch.
    return QStringLiteral("Draft");
}

}  // namespace quillo
