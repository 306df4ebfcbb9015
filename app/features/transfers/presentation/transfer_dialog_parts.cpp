#include "features/transfers/presentation/transfer_dialog_parts.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace quillo::transfer_dialog_parts {

QPushButton* addHeader(QBoxLayout* column, QWidget* parent, const QString& title,
                       const QString& subtitle, const QString& prefix) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = form_parts::label(title, QStringLiteral("dialogTitle"), parent);
    heading->setObjectName(prefix + QStringLiteral("Title"));
    texts->addWidget(heading);
    QLabel* under = form_parts::label(subtitle, QStringLiteral("hint"), parent);
    under->setObjectName(prefix + QStringLiteral("Subtitle"));
    under->setWordWrap(true);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    auto* close = new QPushButton(parent);
    close->setObjectName(prefix + QStringLiteral("Close"));
    close->setProperty("variant", QStringLiteral("icon"));
    close->setIcon(LineIcons::close(AppTheme::lightTheme().text));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    return close;
}

QLabel* errorBox(QWidget* parent, const QString& objectName) {
    QLabel* box = form_parts::label({}, QStringLiteral("errorBox"), parent);
    box->setObjectName(objectName);
    box->setAccessibleName(QStringLiteral("Error"));
    box->setWordWrap(true);
    box->setVisible(false);
    return box;
}

void showError(QLabel* box, const std::optional<QString>& text) {
    box->setText(text.value_or(QString()));
    box->setAccessibleDescription(text.value_or(QString()));
    box->setVisible(text.has_value());
}

QLineEdit* captionedField(QBoxLayout* column, QWidget* parent, const QString& name,
                          const QString& captionText, const QString& text, const QString& hint) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setAccessibleName(captionText);
    field->setPlaceholderText(hint);
    column->addWidget(caption(captionText, field, parent));
    column->addWidget(field);
    return field;
}

QLabel* caption(const QString& text, QWidget* field, QWidget* parent) {
    QLabel* shown = form_parts::label(text, QStringLiteral("fieldLabel"), parent);
    shown->setBuddy(field);
    return shown;
}

FieldError* fieldError(QBoxLayout* column, QWidget* parent, const QString& objectName,
                       QWidget* field) {
    auto* line = new FieldError(field, parent);
    line->setObjectName(objectName);
    column->addWidget(line);
    return line;
}

void showBusy(QPushButton* button, const QString& idle, const QString& busyText, const QIcon& icon,
              bool busy) {
    const QString text = busy ? busyText : idle;
    // A single "&" would mark a shortcut letter instead of showing.
    button->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setAccessibleName(text);
    button->setIcon(busy ? QIcon() : icon);
    button->setEnabled(!busy);
}

}  // namespace quillo::transfer_dialog_parts
