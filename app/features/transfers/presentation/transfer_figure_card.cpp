/*
 * Paints a card widget of fixed height with three stacked text rows (caption, value, note) inside
 * a rounded, bordered box. setValue and setNote store the text, refresh the accessible name and
 * description, and call update, so the next paintEvent draws the new text. The height is the
 * padding plus three fixed row heights, while the width stretches with the layout. Each row is
 * elided on the right rather than wrapped.
 */
#include "features/transfers/presentation/transfer_figure_card.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace quillo {

namespace {

// These are pixel heights of the rows. sizeHint adds them to the padding top and bottom: 2*14 + 18
// + 34 + 18 = 98.
constexpr int kCardPadding = 14;
constexpr int kCaptionLine = 18;
constexpr int kValueLine = 34;
constexpr int kNoteLine = 18;

// Starts from the font's resolved pixel size, so a point-sized base scales too; for example, a 14
// px base at 1.75 gives qRound(24.5) = 25 px.
QFont scaled(const QFont& base, qreal factor, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(qRound(QFontInfo(base).pixelSize() * factor));
    font.setWeight(weight);
    return font;
}

}  // namespace

TransferFigureCard::TransferFigureCard(QString caption, QString note, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)), note_(std::move(note)) {
    // Until setValue runs, the accessible name is the caption alone.
    setAccessibleName(caption_);
    // The fixed vertical policy holds the card at its sizeHint height while the width follows the
    // layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TransferFigureCard::setValue(const QString& value, std::optional<QColor> emphasis) {
    value_ = value;
    emphasis_ = emphasis;
    setAccessibleName(caption_ + QStringLiteral(" ") + value_);
    setAccessibleDescription(note_);
    update();
}

void TransferFigureCard::setNote(const QString& note) {
    note_ = note;
    setAccessibleDescription(note_);
    update();
}

QSize TransferFigureCard::sizeHint() const {
    // 220 is only the preferred width; minimumSizeHint lets the card shrink to 120 at the same
    // height.
    return {220, 2 * kCardPadding + kCaptionLine + kValueLine + kNoteLine};
}

QSize TransferFigureCard::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

void TransferFigureCard::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::lightTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel antialiased border falls on whole pixels inside the
    // widget rather than being cut at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme.border, 1));
    painter.setBrush(theme.surface);
    painter.drawRoundedRect(box, theme.cardRadius, theme.cardRadius);

    // The text width leaves padding on both sides, and every row is elided to it.
    const int width = rect().width() - 2 * kCardPadding;
    int top = kCardPadding;
    const QFont captionFont = scaled(font(), 0.93, QFont::DemiBold);
    painter.setFont(captionFont);
    painter.setPen(theme.secondaryText);
    painter.drawText(QRect(kCardPadding, top, width, kCaptionLine),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(captionFont).elidedText(caption_, Qt::ElideRight, width));
    top += kCaptionLine;
    const QFont valueFont = scaled(font(), 1.75, QFont::Bold);
    painter.setFont(valueFont);
    // With no emphasis colour, the value falls back to the theme's ordinary text colour.
    painter.setPen(emphasis_.value_or(theme.text));
    painter.drawText(QRect(kCardPadding, top, width, kValueLine), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(valueFont).elidedText(value_, Qt::ElideRight, width));
    top += kValueLine;
    const QFont noteFont = scaled(font(), 0.93, QFont::Normal);
    painter.setFont(noteFont);
    painter.setPen(theme.secondaryText);
    painter.drawText(QRect(kCardPadding, top, width, kNoteLine), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(noteFont).elidedText(note_, Qt::ElideRight, width));
}

}  // namespace quillo
