#pragma once

#include "core/database/rows.h"

#include <QStyledItemDelegate>

#include <functional>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// One promotion per row, painted as a card: name and type badge, the summary, target, minimum
// spend and window lines, and on the right the switch and the delete button. An inactive card
// is greyed; its switch stays clear so it can be switched back on.
class PromotionCardDelegate : public QStyledItemDelegate {
public:
    PromotionCardDelegate(const LiveListModel<Promotion>* rows, std::function<void(int)> toggle,
                          std::function<void(int)> remove, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const LiveListModel<Promotion>* rows_;
    std::function<void(int)> toggle_;
    std::function<void(int)> remove_;
};

}  // namespace quillo
