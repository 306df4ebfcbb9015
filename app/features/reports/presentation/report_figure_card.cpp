#include "features/reports/presentation/report_figure_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

QColor ReportFigureCard::colourOf(ReportTone tone) {
    const AppTheme& theme = AppTheme::lightTheme();
    // The theme's signal colours are made for fills; text takes them darker, to stay readable.
    switch (tone) {
        case ReportTone::normal:
            return theme.text;
        case ReportTone::muted:
            return theme.hint.darker(160);
        case ReportTone::positive:
            return theme.success.darker(125);
        case ReportTone::negative:
            return theme.error.darker(110);
        case ReportTone::warning:
            return theme.warning.darker(165);
        case ReportTone::accent:
            return theme.primary;
    }
    return theme.text;
}

void ReportFigureCard::paintTone(QLabel* label, ReportTone tone) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colourOf(tone));
    label->setPalette(palette);
}

ReportFigureCard::ReportFigureCard(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setProperty("card", true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    caption_ = new QLabel(this);
    caption_->setObjectName(name + QStringLiteral("Caption"));
    caption_->setTextFormat(Qt::PlainText);
    caption_->setWordWrap(true);
    paintTone(caption_, ReportTone::muted);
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
    font.setPixelSize(figure.emphasised ? 24 : 20);
    value_->setFont(font);
    paintTone(value_, figure.tone);
    const QColor colour = colourOf(figure.tone);
    if (figure.checkMark || figure.warningMark) {
        const QIcon icon = figure.checkMark ? LineIcons::check(colour) : LineIcons::warning(colour);
        mark_->setPixmap(icon.pixmap(20, 20));
        mark_->show();
    } else {
        mark_->hide();
    }
}

}  // namespace quillo
