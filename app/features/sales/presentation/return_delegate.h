#pragma once

#include "features/returns/domain/return_record.h"

#include <QStyledItemDelegate>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// One return per row: number, refund tag and reference line on the left; refund and a chevron
// on the right.
class ReturnDelegate : public QStyledItemDelegate {
public:
    ReturnDelegate(const LiveListModel<ReturnRecord>* rows, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const LiveListModel<ReturnRecord>* rows_;
};

}  // namespace quillo
