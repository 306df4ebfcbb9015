/*
 * Paints supplier rows straight from the live list model, looking each row up by its index. Row
 * height and painting share one test, an address that is present and non-empty, so the extra
 * address line always has room.
 */
#include "features/purchasing/presentation/supplier_delegate.h"

#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

#include <QPainter>

namespace quillo {

namespace {

// Both heights leave 14 pixels under the last line: the contact line ends at 38 + 20 = 58, and the
// address line at 60 + 20 = 80.
constexpr int kSupplierRowHeight = 72;
constexpr int kAddressRowHeight = 94;

}  // namespace

SupplierDelegate::SupplierDelegate(const LiveListModel<Supplier>* rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows) {}

QSize SupplierDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const Supplier& supplier = rows_->rowAt(index.row());
    const bool address = supplier.address && !supplier.address->isEmpty();
    return QSize(0, address ? kAddressRowHeight : kSupplierRowHeight);
}

void SupplierDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const Supplier& supplier = rows_->rowAt(index.row());
    const QRect r = option.rect;
    // Saved and restored so the pen, brush, font and render-hint changes stay inside this row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(r, theme.surface);
    painter->setPen(theme.border);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // A 40-pixel circle, 16 pixels in from the left and centred on the row's height.
    const QRect badge(r.left() + 16, r.center().y() - 20, 40, 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.primaryContainer);
    painter->drawEllipse(badge);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(theme.primary);
    painter->drawText(badge, Qt::AlignCenter, PurchasingScreenViewModel::supplierInitial(supplier));
    const int left = badge.right() + 16;
    // Text runs from 16 pixels past the badge to 16 short of the right edge, and each line is
    // elided to this width.
    const int width = r.right() - left - 16;
    const auto line = [&](int top, int height, const QString& text) {
        painter->drawText(QRect(left, r.top() + top, width, height),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, width));
    };
    painter->setPen(theme.text);
    line(14, 22, supplier.name);
    painter->setFont(option.font);
    painter->setPen(theme.secondaryText);
    line(38, 20, PurchasingScreenViewModel::supplierContact(supplier));
    if (supplier.address && !supplier.address->isEmpty()) line(60, 20, *supplier.address);
    painter->restore();
}

}  // namespace quillo
