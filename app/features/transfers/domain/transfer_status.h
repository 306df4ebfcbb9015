#pragma once

#include <QString>

#include <array>

namespace quillo {

// The state of a stock transfer between branches, stored in stock_transfers.status.
class TransferStatus {
public:
    enum Value { draft, inTransit, received, partiallyReceived, cancelled };

    constexpr TransferStatus(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Value, 5> values() {
        return {draft, inTransit, received, partiallyReceived, cancelled};
    }

    // Any letter case; "INTRANSIT" and "DISPATCHED" also read as in transit and "PARTIAL" as
    // partially received. Any other text is a draft.
    static TransferStatus fromString(const QString& text);

    // The stored text.
    QString code() const;
    QString label() const;

private:
    Value value_;
};

}  // namespace quillo
