/*
 * Paints each batch row from the view model's rowOf, finding the record through shownAt with the
 * shown row number rather than reading model data. cell splits the row's width by kStretch inside
 * the margins, and writeOffButton places the button at the right of the last cell, using the real
 * RowButton's size once one is set. Each live row paints a lookalike button; the screen keeps a
 * single real button over the row it acts on, so both share size and font.
 */
#include "features/inventory/presentation/batch_row_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/row_button.h"
#include "features/inventory/presentation/batch_expiry_screen_view_model.h"
#include "features/inventory/presentation/batch_expiry_tone.h"

#include <QFontDatabase>
#include <QPainter>

#include <numeric>

namespace quillo {

namespace {

constexpr int kBatchRowHeight = 56;

// Draws one line elided on the right to fit r's width; with no font given it takes the painter's
// current font, which is why callers reset option.font after using another.
void text(QPainter* p, const QRect& r, const QString& shown, const QColor& colour, bool bold,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, const QFont* font = nullptr) {
    QFont f = font ? *font : p->font();
    f.setBold(bold);
    p->setFont(f);
    p->setPen(colour);
    p->drawText(r, flags, QFontMetrics(f).elidedText(shown, Qt::ElideRight, r.width()));
}

}  // namespace

BatchRowDelegate::BatchRowDelegate(const BatchExpiryScreenViewModel* viewModel, QObject* parent)
    : QStyledItemDelegate(parent), viewModel_(viewModel) {}

QRect BatchRowDelegate::cell(const QRect& row, int column) {
    // Example: a 1000 px row leaves 968 px over a total of 112; column 0 is 968×25/112 = 216 px,
    // so column 1 starts at 16 + 216 = 232. The 8 px taken off each cell is the gap before the
    // next column, and integer division can leave a few pixels unused at the right.
    const int total = std::accumulate(kStretch.begin(), kStretch.end(), 0);
    const int width = row.width() - 2 * kMargin;
    int left = row.left() + kMargin;
    for (int c = 0; c < column; ++c) left += width * kStretch[std::size_t(c)] / total;
    const int w = width * kStretch[std::size_t(column)] / total;
    return {left, row.top(), w - 8, row.height()};
}

QRect BatchRowDelegate::writeOffButton(const QModelIndex& index, const QRect& row) const {
    // Empty for an invalid index or a batch with under one left, the same test rowOf uses for
    // depleted.
    if (!index.isValid() || viewModel_->shownAt(index.row()).quantityRemaining < 1) return {};
    const QRect c = cell(row, 6);
    // 92×36 is used only until the real button is set.
    const QSize size = writeOff_ ? writeOff_->sizeHint() : QSize(92, 36);
    return {c.right() - size.width(), c.center().y() - size.height() / 2, size.width(),
            size.height()};
}

QSize BatchRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kBatchRowHeight};
}

void BatchRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme& theme = AppTheme::lightTheme();
    // The row's cells are rebuilt on each paint, at the clock's current time.
    const BatchExpiryScreenViewModel::Row row = viewModel_->rowOf(viewModel_->shownAt(index.row()));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    p->setFont(option.font);
    p->setPen(theme.border);
    p->drawLine(r.left() + kMargin, r.bottom(), r.right() - kMargin, r.bottom());
    const QFontMetrics fm(option.font);
    const int lineH = fm.height();
    // The two text lines straddle the row's middle: upper ends one pixel above it, lower starts
    // one pixel below.
    const auto upper = [&](const QRect& c) {
        return QRect(c.left(), r.center().y() - lineH - 1, c.width(), lineH);
    };
    const auto lower = [&](const QRect& c) {
        return QRect(c.left(), r.center().y() + 1, c.width(), lineH);
    };

    QRect c = cell(r, 0);
    text(p, upper(c), row.product, theme.text, true);
    text(p, lower(c), row.category, theme.secondaryText, false);

    c = cell(r, 1);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    // The number's width plus 8 px on each side, never wider than the cell.
    const int tagWidth =
        std::min(c.width(), QFontMetrics(mono).horizontalAdvance(row.batchNumber) + 16);
    const QRect tag(c.left(), r.center().y() - 12, tagWidth, 24);
    p->setPen(Qt::NoPen);
    p->setBrush(theme.background);
    p->drawRoundedRect(tag, 4, 4);
    // Drawn whole: a lot number cut short could be read as another lot.
    p->setFont(mono);
    p->setPen(theme.text);
    p->drawText(tag.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                row.batchNumber);
    p->setFont(option.font);

    c = cell(r, 2);
    text(p, upper(c), row.expiryDate, theme.text, false);
    text(p, lower(c), row.daysText, theme.textInk(row.daysTone), row.daysBold);

    c = cell(r, 3);
    QFont badgeFont = option.font;
    badgeFont.setPixelSize(12);
    badgeFont.setBold(true);
    // The badge colour follows the status, while the days text below uses rowOf's own day-based
    // tone.
    const AppTheme::Ink badgeInk = theme.badgeInk(expiryToneOf(row.status));
    const int badgeWidth =
        std::min(c.width(), QFontMetrics(badgeFont).horizontalAdvance(row.statusText) + 16);
    const QRect badge(c.left(), r.center().y() - 12, badgeWidth, 24);
    p->setPen(Qt::NoPen);
    p->setBrush(badgeInk.ground);
    p->drawRoundedRect(badge, 12, 12);
    text(p, badge, row.statusText, badgeInk.text, true, Qt::AlignCenter, &badgeFont);
    p->setFont(option.font);

    c = cell(r, 4);
    text(p, upper(c), row.quantity, row.depleted ? theme.secondaryText : theme.text, true);
    // At most 120 px wide; the coloured part is scaled by fill and skipped at zero.
    const QRectF bar(c.left(), r.center().y() + 6, std::min(c.width(), 120), 6);
    p->setPen(Qt::NoPen);
    p->setBrush(theme.border);
    p->drawRoundedRect(bar, 3, 3);
    if (row.fill > 0) {
        p->setBrush(theme.barInk(row.barTone).ground);
        p->drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * row.fill, bar.height()), 3,
                           3);
    }

    c = cell(r, 5);
    text(p, upper(c), row.unitCost, theme.text, false);
    text(p, lower(c), row.risk, AppTheme::lightTheme().textInk(row.riskTone), false);

    c = cell(r, 6);
    // A depleted row shows a word instead of a button, matching writeOffButton's empty rectangle
    // for it.
    if (row.depleted) {
        text(p, c, QStringLiteral("Depleted"), theme.secondaryText, false,
             Qt::AlignRight | Qt::AlignVCenter);
    } else {
        // As the theme draws the real button that stands in for it on the current row.
        const QRect button = writeOffButton(index, r);
        p->setPen(QPen(theme.error, 1));
        p->setBrush(theme.surface);
        p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        text(p, button, QStringLiteral("Write Off"), theme.error, true, Qt::AlignCenter,
             writeOff_ ? &writeOff_->font() : nullptr);
    }
    p->restore();
}

}  // namespace quillo
