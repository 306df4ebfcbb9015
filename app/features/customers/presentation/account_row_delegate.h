#pragma once

#include "core/domain/message_kind.h"

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace quillo {

// One painted row of a customer list or ledger: an optional round initial, a title followed by
// small badges, a second line, and on the right a figure with a line under it and a marker.
struct AccountRow {
    struct Badge {
        QString text;
        MessageKind tone = MessageKind::Default;
    };

    std::optional<QString> initial;
    QString title;
    QList<Badge> badges;
    QString detail;
    QString figure;
    MessageKind figureTone = MessageKind::Default;
    QString figureDetail;
    // A line icon at the row's right end (a chevron to open it, a tick on the current one).
    QIcon (*marker)(const QColor&) = nullptr;
    bool highlighted = false;
};

// Paints the rows of the customers feature's lists from their values, so that a list of any
// length costs no widget per row.
class AccountRowDelegate : public QStyledItemDelegate {
public:
    AccountRowDelegate(std::function<AccountRow(int row)> rowAt, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<AccountRow(int row)> rowAt_;
};

}  // namespace quillo
