#pragma once

#include "features/catalog/domain/catalog_import_issue.h"

#include <QAbstractListModel>

#include <vector>

namespace quillo {

// The refused rows of an import preview for a list view: a file can hold thousands of them.
// The display text is the row's title ("Row 7"); MessageRole holds its problems.
class CatalogImportIssueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int MessageRole = Qt::UserRole + 1;

    explicit CatalogImportIssueListModel(QObject* parent = nullptr);

    void setIssues(std::vector<CatalogImportIssue> issues);
    const CatalogImportIssue& issueAt(int row) const { return issues_.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static QString titleOf(const CatalogImportIssue& issue);

private:
    std::vector<CatalogImportIssue> issues_;
};

}  // namespace quillo
