#include "core/widgets/form_parts.h"

#include "core/widgets/literal_caption.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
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
    QLabel* shown = label(literalCaption(text), QStringLiteral("body"), parent);
    shown->setBuddy(field);
    return shown;
}

QFrame* dialogCard(const QString& name, const QString& title, int width, QVBoxLayout** column) {
    auto* card = new QFrame;
    card->setObjectName(name);
    card->setAccessibleName(title);
    card->setProperty("card", true);
    card->setFixedWidth(width);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(24, 20, 24, 20);
    (*column)->setSpacing(10);
    auto* heading = label(title, QStringLiteral("dialogTitle"), card);
    heading->setWordWrap(true);
    (*column)->addWidget(heading);
    return card;
}

QLineEdit* field(QWidget* parent, QVBoxLayout* column, const QString& name, const QString& caption,
                 const QString& text, Qt::InputMethodHints hints) {
    column->addWidget(label(caption, QStringLiteral("hint"), parent));
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    edit->setInputMethodHints(hints);
    column->addWidget(edit);
    return edit;
}

void restyle(QWidget* widget, const char* property, const QString& value) {
    if (widget->property(property).toString() == value) return;
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QHBoxLayout* actionRow(QPushButton* cancel, QPushButton* confirm) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

}  // namespace quillo::form_parts
