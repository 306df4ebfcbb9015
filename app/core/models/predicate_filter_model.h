#pragma once

#include <QSortFilterProxyModel>

#include <functional>

namespace quillo {

// Shows the source rows a pure predicate accepts (a search text, the selected chip). A changed
// source row is tested again on its own; a new predicate tests every row once.
class PredicateFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Takes the source row's number; an empty predicate accepts every row.
    void setPredicate(std::function<bool(int sourceRow)> accepts);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(int)> accepts_;
};

}  // namespace quillo
