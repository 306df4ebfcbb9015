/*
 * Keeps the top-level source rows a stored predicate accepts, refiltering whenever the predicate
 * changes.
 */
#include "core/models/predicate_filter_model.h"

namespace quillo {

void PredicateFilterModel::setPredicate(std::function<bool(int)> accepts) {
    accepts_ = std::move(accepts);
    invalidateFilter();
}

bool PredicateFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // Child rows are always rejected.
    if (sourceParent.isValid()) return false;
    return !accepts_ || accepts_(sourceRow);
}

}  // namespace quillo
