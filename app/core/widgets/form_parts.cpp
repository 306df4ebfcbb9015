#include "core/widgets/form_parts.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/literal_caption.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo::form_parts {

QLabel* label(const QString& text, const QString& role, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    // Names and notes typed by staff must show as typed, never as markup.
    shown->setTextFormat(Qt::PlainText);
    if (!role.isEmpty()) shown->setProperty("role", role);
    return shown;
}

QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* shown = new QLabel(parent);
    shown->setPixmap(icon.pixmap(size, size));
    shown->setAlignment(Qt::AlignCenter);
    return shown;
}

QPushButton* button(const QString& text, const QString& name, const QString& variant,
                    QWidget* parent) {
    auto* pressed = new QPushButton(text, parent);
    pressed->setObjectName(name);
    pressed->setProperty("variant", variant);
    return pressed;
}

QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent) {
    // Shown as written: the buddy would make an "&" in it a shortcut mark.
    QLabel* shown = fieldLabel(literalCaption(text), parent);
    shown->setBuddy(field);
    return shown;
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    return label(text, QStringLiteral("fieldLabel"), parent);
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
    return label(text, QStringLiteral("section"), parent);
}

QFrame* dialogCard(const QString& name, const QString& title, int width, QVBoxLayout** column,
                   QIcon (*icon)(const QColor&), MessageKind meaning, DialogHeading* heading) {
    auto* card = new QFrame;
    card->setObjectName(name);
    card->setAccessibleName(title);
    card->setProperty("card", true);
    card->setFixedWidth(width);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(24, 20, 24, 20);
    (*column)->setSpacing(10);
    const DialogHeading top = dialogHeading(card, *column, icon, meaning, title, {});
    if (heading) *heading = top;
    return card;
}

QString keepWordsWhole(const QString& text) {
    // A word joiner after an inner hyphen: nothing to see, and no line break there.
    constexpr QChar kWordJoiner(0x2060);
    QString kept;
    kept.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        kept += text.at(i);
        if (text.at(i) == u'-' && i > 0 && i + 1 < text.size() && !text.at(i - 1).isSpace() &&
            !text.at(i + 1).isSpace() && text.at(i + 1) != kWordJoiner)
            kept += kWordJoiner;
    }
    return kept;
}

QString keepItemsWhole(const QStringList& items) {
    constexpr QChar kNoBreakSpace(0x00A0);
    QStringList kept;
    kept.reserve(items.size());
    for (const QString& item : items)
        kept << keepWordsWhole(QString(item).replace(QLatin1Char(' '), kNoBreakSpace));
    return kept.join(QString(kNoBreakSpace) + QStringLiteral("· "));
}

DialogHeading dialogHeading(QWidget* dialog, QBoxLayout* column, QIcon (*icon)(const QColor&),
                            MessageKind meaning, const QString& title, const QString& subtitle) {
    constexpr int kBadge = 44;
    const AppTheme& theme = AppTheme::lightTheme();
    const AppTheme::Ink ink = theme.boxInk(toneOf(meaning));
    // Drawn at twice the size, so the circle stays smooth on a high-density screen.
    QPixmap pixmap(kBadge * 2, kBadge * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.ground);
    painter.drawEllipse(pixmap.rect());
    icon(ink.text).paint(&painter, QRect(kBadge / 2, kBadge / 2, kBadge, kBadge));
    painter.end();
    pixmap.setDevicePixelRatio(2);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* badge = new QLabel(dialog);
    badge->setPixmap(pixmap);
    badge->setFixedSize(kBadge, kBadge);
    badge->setProperty("headingBadge", true);
    // Everything in the row keeps to its top: height the dialog gains later (an error shown
    // under the body) goes below the heading and never moves the title off its icon.
    row->addWidget(badge, 0, Qt::AlignTop);
    // The title, and its line, stand level with the middle of the badge; a longer block starts
    // at the badge's top.
    auto* block = new QWidget(dialog);
    block->setObjectName(QStringLiteral("dialogHeadingText"));
    block->setMinimumHeight(kBadge);
    auto* texts = new QVBoxLayout(block);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addStretch(1);
    DialogHeading heading{
        .row = row,
        .badge = badge,
        .title = label(keepWordsWhole(title), QStringLiteral("dialogTitle"), block),
        .subtitle = nullptr,
        .close = button(QString(), {}, QStringLiteral("icon"), dialog)};
    heading.title->setWordWrap(true);
    texts->addWidget(heading.title);
    // Kept, hidden while empty, for a dialog that writes its line once it knows it.
    heading.subtitle = label(subtitle, QStringLiteral("hint"), block);
    heading.subtitle->setWordWrap(true);
    heading.subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(heading.subtitle);
    texts->addStretch(1);
    row->addWidget(block, 1, Qt::AlignTop);
    heading.close->setIcon(LineIcons::close(theme.text));
    // Not plain "Close": a dialog may have a "Close" button of text as well.
    heading.close->setAccessibleName(QStringLiteral("Close ") + title);
    heading.close->setToolTip(QStringLiteral("Close"));
    QObject::connect(heading.close, &QPushButton::clicked, dialog, [dialog] {
        for (QWidget* up = dialog; up; up = up->parentWidget())
            if (auto* route = qobject_cast<DialogRoute*>(up)) return route->dismiss();
    });
    row->addWidget(heading.close, 0, Qt::AlignTop);
    column->addLayout(row);
    return heading;
}

QLineEdit* field(QWidget* parent, QVBoxLayout* column, const QString& name, const QString& caption,
                 const QString& text, Qt::InputMethodHints hints) {
    auto* edit = new QLineEdit(text, parent);
    column->addWidget(fieldCaption(caption, edit, parent));
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    edit->setInputMethodHints(hints);
    column->addWidget(edit);
    return edit;
}

void restyle(QWidget* widget, const char* property, const QString& value) {
    if (widget->property(property).toString() == value) return;
    widget->setProperty(property, value);
    // The sheet's rules for what lies inside ("QWidget[messageBar=…] QLabel") match the children
    // only when they are polished again too.
    QList<QWidget*> changed{widget};
    changed += widget->findChildren<QWidget*>();
    for (QWidget* w : changed) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

void setInk(QLabel* label, Tone tone) {
    restyle(label, "ink", QLatin1String(toneKey(tone)));
}

QHBoxLayout* actionRow(QPushButton* cancel, QPushButton* confirm) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (cancel) row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

QHBoxLayout* actionRow(QPushButton* cancel, QWidget* busy, QPushButton* confirm) {
    QHBoxLayout* row = actionRow(cancel, confirm);
    row->insertWidget(row->indexOf(confirm), busy);
    return row;
}

}  // namespace quillo::form_parts
