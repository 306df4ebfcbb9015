/*
 * Holds what a stored sale hands back: the id it was stored under.
 */
#pragma once

#include <QString>

namespace quillo {

struct CompletedSale {
    QString saleId;

    friend bool operator==(const CompletedSale&, const CompletedSale&) = default;
};

}  // namespace quillo
