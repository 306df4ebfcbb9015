/*
 * Shows a vector of import issues as a flat list. setIssues swaps in the whole vector inside a
 * model reset, and rowCount reports its size only for the root. data maps each row to a "Row N"
 * title, its message, or the two joined for tooltips and screen readers.
 */
#include "features/catalog/presentation/catalog_import_issue_list_model.h"

namespace quillo {

CatalogImportIssueListModel::CatalogImportIssueListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CatalogImportIssueListModel::setIssues(std::vector<CatalogImportIssue> issues) {
    beginResetModel();
    issues_ = std::move(issues);
    endResetModel();
}

int CatalogImportIssueListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a row is asking for its own children, which a flat list never has.
    return parent.isValid() ? 0 : static_cast<int>(issues_.size());
}

QVariant CatalogImportIssueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CatalogImportIssue& issue = issueAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return titleOf(issue);
        case MessageRole:
            return issue.message;
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            // Row 7 with the message "Missing price" gives "Row 7: Missing price".
            return titleOf(issue) + QStringLiteral(": ") + issue.message;
        default:
            return {};
    }
}

QString CatalogImportIssueListModel::titleOf(const CatalogImportIssue& issue) {
    return QStringLiteral("Row %1").arg(issue.rowNumber);
}

}  // namespace quillo
