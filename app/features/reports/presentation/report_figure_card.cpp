/*
 * A card widget that shows one ReportFigure. The constructor builds a muted caption over a bold
 * value, with a hidden icon slot beside the value, and setFigure refills all three each time it is
 * called. Child labels take object names derived from the card's name; a card named totalCard, for
 * example, gets totalCardCaption and totalCardValue.
 */
#include "features/reports/presentation/report_figure_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

ReportFigureCard::ReportFigureCard(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setProperty("card", true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    caption_ = new QLabel(this);
    caption_->setObjectName(name + QStringLiteral("Caption"));
    // Plain text, so any markup characters in a caption or value are shown literally.
    caption_->setTextFormat(Qt::PlainText);
    caption_->setWordWrap(true);
    form_parts::setInk(caption_, Tone::muted);
    column->addWidget(caption_);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    value_ = new QLabel(this);
    value_->setObjectName(name + QStringLiteral("Value"));
    value_->setTextFormat(Qt::PlainText);
    QFont font = value_->font();
    font.setPixelSize(20);
    font.setBold(true);
    value_->setFont(font);
    row->addWidget(value_);
    mark_ = new QLabel(this);
    mark_->hide();
    row->addWidget(mark_);
    row->addStretch(1);
    column->addLayout(row);
}

void ReportFigureCard::setFigure(const ReportFigure& figure) {
    caption_->setText(figure.label);
    value_->setText(figure.value);
    setAccessibleName(figure.label + QLatin1Char(' ') + figure.value);
    QFont font = value_->font();
    // The size is set on every call, so a card that showed an emphasised figure goes back to 20
    // pixels when a plain one replaces it.
    font.setPixelSize(figure.emphasised ? 24 : 20);
    value_->setFont(font);
    form_parts::setInk(value_, figure.tone);
    // The icon uses the same colour as the value's tone.
    const QColor colour = AppTheme::lightTheme().textInk(figure.tone);
    if (figure.checkMark || figure.warningMark) {
        // If both flags are set, the check mark wins.
        const QIcon icon = figure.checkMark ? LineIcons::check(colour) : LineIcons::warning(colour);
        mark_->setPixmap(icon.pixmap(20, 20));
        mark_->show();
    } else {
        mark_->hide();
    }
}

}  // namespace quillo
