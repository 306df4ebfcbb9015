/*
 * Builds the shared scaffolding of a report tab: a scroll area whose single content widget holds a
 * vertical column, to which subclasses add rows of figure cards and titled section cards through
 * the protected helpers. addCardRow appends to the column, and the on-screen order follows the
 * order of its calls. addSection only builds a card under the content widget, so the caller must
 * place it. figureRow and emptyText likewise only build widgets under the given parent. clear
 * empties a layout so that a section body can be filled again.
 */
#include "features/reports/presentation/report_tab_page.h"

#include "core/theme/app_theme.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

ReportTabPage::ReportTabPage(const QString& name, QWidget* parent) : QScrollArea(parent) {
    setObjectName(name);
    setAccessibleName(name);
    setFrameShape(QFrame::NoFrame);
    // With the content resizable and the horizontal bar off, the content follows the viewport's
    // width and only vertical scrolling remains.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    content_ = new QWidget;
    content_->setObjectName(name + QStringLiteral("Content"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(20, 16, 20, 20);
    column_->setSpacing(16);
    setWidget(content_);
    // The page's ground, not the platform's grey, behind the cards.
    viewport()->setAutoFillBackground(true);
    QPalette ground = viewport()->palette();
    // Both Window and Base get the theme background, so either role the viewport fills with gives
    // the same colour.
    ground.setColor(QPalette::Window, AppTheme::lightTheme().background);
    ground.setColor(QPalette::Base, AppTheme::lightTheme().background);
    viewport()->setPalette(ground);
}

// Each card gets stretch 1, so the cards share the row equally; for example, name "summary" and
// count 3 give summary0, summary1 and summary2, and a count of 0 appends an empty row and returns
// no cards.
std::vector<FigureCard*> ReportTabPage::addCardRow(const QString& name, int count) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    std::vector<FigureCard*> cards;
    for (int i = 0; i < count; ++i) {
        auto* card = new FigureCard(name + QString::number(i), {}, content_);
        row->addWidget(card, 1);
        cards.push_back(card);
    }
    column_->addLayout(row);
    return cards;
}

void ReportTabPage::showFigure(FigureCard* card, const ReportFigure& figure) {
    card->setCaption(figure.label);
    card->setEmphasised(figure.emphasised);
    card->setValue(figure.value, figure.tone);
    // A check mark wins over a warning mark when both are set, and with neither the mark is
    // cleared by passing nullptr.
    card->setValueMark(figure.checkMark     ? &LineIcons::check
                       : figure.warningMark ? &LineIcons::warning
                                            : nullptr);
}

// The body out-parameter must point to valid storage; it receives a new layout placed below the
// heading and optional subtitle, for the caller to fill.
QFrame* ReportTabPage::addSection(const QString& name, const QString& title,
                                  const QString& subtitle, QVBoxLayout** body) {
    auto* card = new QFrame(content_);
    card->setObjectName(name);
    card->setProperty("card", true);
    card->setAccessibleName(title);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(8);
    auto* heading = form_parts::label(title, QStringLiteral("body"), card);
    QFont font = heading->font();
    font.setBold(true);
    font.setPixelSize(16);
    heading->setFont(font);
    layout->addWidget(heading);
    // An empty subtitle adds no line, so the body follows the heading directly.
    if (!subtitle.isEmpty()) {
        auto* sub = form_parts::label(subtitle, {}, card);
        sub->setWordWrap(true);
        form_parts::setInk(sub, Tone::muted);
        layout->addWidget(sub);
    }
    *body = new QVBoxLayout;
    (*body)->setSpacing(8);
    // The body layout has no parent until this call adopts it into the card's layout.
    layout->addLayout(*body);
    return card;
}

QWidget* ReportTabPage::figureRow(const ReportFigure& figure, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    // heavyDivider only has an effect together with dividerAbove: the rule is 3 px in text colour
    // when heavy, and 1 px in border colour otherwise.
    if (figure.dividerAbove) {
        auto* rule = new QFrame(holder);
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(figure.heavyDivider ? 3 : 1);
        const AppTheme& theme = AppTheme::lightTheme();
        QPalette palette = rule->palette();
        palette.setColor(QPalette::WindowText, figure.heavyDivider ? theme.text : theme.border);
        rule->setPalette(palette);
        outer->addWidget(rule);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* label = form_parts::label(figure.label, {}, holder);
    label->setWordWrap(true);
    auto* value = form_parts::label(figure.value, {}, holder);
    // The value is found by its trimmed caption: a caption of " Net sales " names it "figure_Net
    // sales", and two rows with the same caption share a name.
    value->setObjectName(QStringLiteral("figure_") + figure.label.trimmed());
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both labels get the same weight, and both are set to 18 px when emphasised; the value always
    // takes the figure's tone, while the label takes it only when emphasised.
    for (QLabel* l : {label, value}) {
        QFont font = l->font();
        font.setBold(figure.bold);
        if (figure.emphasised) font.setPixelSize(18);
        l->setFont(font);
    }
    form_parts::setInk(value, figure.tone);
    if (figure.emphasised) form_parts::setInk(label, figure.tone);
    row->addWidget(label, 1);
    row->addWidget(value);
    outer->addLayout(row);
    return holder;
}

QWidget* ReportTabPage::emptyText(const QString& name, const QString& text, QWidget* parent) {
    // The lists' empty look: the picture of what would be listed over the quiet text.
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(8);
    column->addWidget(
        form_parts::iconLabel(LineIcons::chart(AppTheme::lightTheme().secondaryText), 40, holder));
    auto* label = form_parts::label(text, QStringLiteral("state"), holder);
    // The name goes on the text label rather than on the holder.
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    form_parts::setInk(label, Tone::muted);
    column->addWidget(label);
    return holder;
}

void ReportTabPage::clear(QLayout* layout) {
    // Items are taken from the front until takeAt returns null. A nested layout is emptied first
    // and then deleted with its own item, because a layout is its own layout item. A spacer is
    // deleted as a plain item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        if (QLayout* inner = item->layout()) clear(inner);
        delete item;
    }
}

}  // namespace quillo
