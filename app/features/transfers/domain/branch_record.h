#pragma once

#include <QString>

namespace quillo {

// One branch of the business as the transfer screens see it.
struct BranchRecord {
    QString id;
    QString name;
    QString code;

    friend bool operator==(const BranchRecord&, const BranchRecord&) = default;
};

}  // namespace quillo
