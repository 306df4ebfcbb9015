#pragma once

#include "core/database/conn.h"

namespace quillo {

// One transaction on a connection: begun when made, rolled back when it goes uncommitted, so a
// failure anywhere in between leaves the file as it was.
class TransactionGuard {
public:
    explicit TransactionGuard(Conn& conn) : conn_(conn) { conn_.begin(); }
    ~TransactionGuard() {
        if (!committed_) conn_.rollback();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit() {
        conn_.commit();
        committed_ = true;
    }

private:
    Conn& conn_;
    bool committed_ = false;
};

}  // namespace quillo
