#pragma once

#include <QStyledItemDelegate>

#include <array>

namespace quillo {

class BatchExpiryScreenViewModel;
class RowButton;

// One batch of the batch table, painted in its seven columns: product, batch tag, expiry, status
// badge, quantity with its bar, cost and risk, and the "Write Off" button (or "Depleted").
class BatchRowDelegate : public QStyledItemDelegate {
public:
    // The columns' relative widths, shared with the header row.
    static constexpr std::array<int, 7> kStretch = {25, 14, 18, 13, 14, 16, 12};
    static constexpr int kMargin = 16;

    BatchRowDelegate(const BatchExpiryScreenViewModel* viewModel, QObject* parent);

    // The real button that stands over the painted one of the row it acts on: the painted
    // buttons take its size, so the two never differ.
    void setWriteOffButton(const RowButton* button) { writeOff_ = button; }

    // Column c's cell inside a row's rectangle.
    static QRect cell(const QRect& row, int column);
    // Where the "Write Off" button sits in a row; empty for a depleted batch.
    QRect writeOffButton(const QModelIndex& index, const QRect& row) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const BatchExpiryScreenViewModel* viewModel_;
    const RowButton* writeOff_ = nullptr;
};

}  // namespace quillo
