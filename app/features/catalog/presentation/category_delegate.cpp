/*
 * Paints each row of the categories list and turns clicks and tooltips on its two action buttons
 * into calls on the screen. Rows are a fixed height. deleteRect and editRect place the action
 * targets, and paint, editorEvent and helpEvent all use them, so the hit areas match what is
 * drawn. Row data comes through rowOf, which maps the view's index through the screen's filtered
 * model back to the full list of rows.
 */
#include "features/catalog/presentation/category_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/catalog/domain/category_color.h"
#include "features/catalog/presentation/categories_screen.h"
#include "features/catalog/presentation/category_badge.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quillo {

namespace {

// Height of every row. sizeHint reports width 0 and leaves the width to the view.
constexpr int kCategoryRowHeight = 72;
// Side of each square action touch target, in pixels.
constexpr int kAction = 36;

// The delete target is centred vertically, with its right edge 12 px inside the row. For a row
// whose right() is 499, x = 499 - 12 - 36 = 451, so it spans 451 to 486.
QRect deleteRect(const QRect& row) {
    return {row.right() - 12 - kAction, row.center().y() - kAction / 2, kAction, kAction};
}

// The edit target sits one target plus a 4 px gap to the left of delete, so its x is delete's x
// minus 40.
QRect editRect(const QRect& row) {
    return deleteRect(row).translated(-kAction - 4, 0);
}

// A small rounded tag: the code, "INACTIVE" or the product count.
QRect drawTag(QPainter* p, QPoint at, const QString& shown, Tone tone, const QFont& font) {
    // The box is the text's advance plus 14 px wide and the 12 px bold font's height plus 4 tall.
    // It is returned so a caller can place the next tag after it.
    const AppTheme::Ink ink = AppTheme::lightTheme().badgeInk(tone);
    QFont small = font;
    small.setPixelSize(12);
    small.setBold(true);
    const QFontMetrics metrics(small);
    const QRect box(at.x(), at.y(), metrics.horizontalAdvance(shown) + 14, metrics.height() + 4);
    p->setPen(Qt::NoPen);
    p->setBrush(ink.ground);
    p->drawRoundedRect(box, 4, 4);
    p->setPen(ink.text);
    p->setFont(small);
    p->drawText(box, Qt::AlignCenter, shown);
    return box;
}

// The action's icon, inset in its touch target.
QRect actionIcon(const QRect& target) {
    // A 7 px inset on every side turns the 36 px target into a 22 px icon.
    return target.adjusted(7, 7, -7, -7);
}

}  // namespace

CategoryDelegate::CategoryDelegate(CategoriesScreen* screen, QObject* parent)
    : QStyledItemDelegate(parent), screen_(screen) {}

QSize CategoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, kCategoryRowHeight};
}

void CategoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    const CategoryWithProductCount& row = rowOf(index);
    const Category& category = row.category;
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(r, theme.surface);
    p->setPen(theme.border);
    // The separator is drawn above each row but the first, so the list gets no line on top.
    if (index.row() > 0) p->drawLine(r.topLeft(), r.topRight());

    // The 40 px badge is centred vertically, 16 px from the left edge.
    const QRect badge(r.left() + 16, r.center().y() - 20, 40, 40);
    CategoryBadge::paint(*p, badge, categoryColor(category.colorHex));

    const int left = badge.right() + 16;
    const QString chip = CategoriesScreenViewModel::productChip(row.productCount);
    QFont chipFont = option.font;
    chipFont.setBold(true);
    const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(chip) + 20;
    // The chip is placed right to left: it ends 12 px before the edit target and is 26 px tall.
    // Its left edge minus 16 then bounds the name and order line.
    const QRect chipBox(editRect(r).left() - 12 - chipWidth, r.center().y() - 13, chipWidth, 26);
    const int textRight = chipBox.left() - 16;

    QFont name = option.font;
    name.setBold(true);
    name.setStrikeOut(!category.isActive);
    p->setFont(name);
    p->setPen(category.isActive ? theme.text : theme.hint);
    const QFontMetrics nameMetrics(name);
    // The name may use the text width less 160 px, which leaves room for the tags after it, but
    // never less than 40 px.
    const QString shownName =
        nameMetrics.elidedText(category.name, Qt::ElideRight, qMax(40, textRight - left - 160));
    const QRect nameBox(left, r.top() + 14, nameMetrics.horizontalAdvance(shownName), 22);
    p->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, shownName);
    int tagX = nameBox.right() + 10;
    // An inactive row gets the INACTIVE tag first. The code tag then starts 6 px after it instead
    // of 10 px after the name.
    if (!category.isActive)
        tagX = drawTag(p, {tagX, nameBox.top() + 1}, QStringLiteral("INACTIVE"), Tone::muted,
                       option.font)
                   .right() +
               6;
    // A missing or empty code draws no tag.
    if (category.code && !category.code->isEmpty())
        drawTag(p, {tagX, nameBox.top() + 1}, *category.code, Tone::accent, option.font);

    p->setFont(option.font);
    p->setPen(theme.secondaryText);
    p->drawText(QRect(left, r.top() + 40, textRight - left, 20), Qt::AlignLeft | Qt::AlignVCenter,
                CategoriesScreenViewModel::orderLine(category));

    const AppTheme::Ink chipInk = theme.badgeInk(Tone::accent);
    p->setPen(Qt::NoPen);
    p->setBrush(chipInk.ground);
    p->drawRoundedRect(chipBox, 13, 13);
    p->setFont(chipFont);
    p->setPen(chipInk.text);
    p->drawText(chipBox, Qt::AlignCenter, chip);

    LineIcons::pencil(theme.primary).paint(p, actionIcon(editRect(r)));
    // The bin is drawn in the error colour only for a category with no products, otherwise in the
    // hint colour. A click reaches deleteRow either way.
    LineIcons::trash(row.productCount == 0 ? theme.error : theme.hint)
        .paint(p, actionIcon(deleteRect(r)));
    p->restore();
}

bool CategoryDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only a mouse release acts. Every other event, and a release outside both targets, returns
    // false.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The test uses the full 36 px target, not just the drawn icon. Returning true marks the event
    // as handled.
    if (editRect(option.rect).contains(at)) {
        screen_->editRow(index.row());
        return true;
    }
    if (deleteRect(option.rect).contains(at)) {
        screen_->deleteRow(index.row());
        return true;
    }
    return false;
}

bool CategoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        QString tip;
        if (editRect(option.rect).contains(event->pos())) tip = QStringLiteral("Edit Category");
        // This test runs after the edit test, but the two targets don't overlap, so at most one
        // tip applies. The delete tip depends on the row's product count.
        if (deleteRect(option.rect).contains(event->pos()))
            tip = CategoriesScreenViewModel::deleteTooltip(rowOf(index).productCount);
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    // Help events outside both targets, and help events other than tooltips, get the default
    // handling.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

const CategoryWithProductCount& CategoryDelegate::rowOf(const QModelIndex& index) const {
    const auto* vm = screen_->viewModel();
    // The index belongs to the shown (filtered) model. mapToSource gives the row in the full rows
    // model, which rowAt expects. Using the view row directly would pick the wrong category once
    // rows are filtered.
    return vm->rows()->rowAt(vm->shown()->mapToSource(index).row());
}

}  // namespace quillo
