#include "features/register/presentation/shift_dialog_parts.h"

#include "core/widgets/form_parts.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillo::shift_dialog_parts {

QLabel* addHeading(QBoxLayout* column, QWidget* parent, const QIcon& icon, const QString& text,
                   const QString& objectName) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* iconLabel = new QLabel(parent);
    iconLabel->setPixmap(icon.pixmap(28, 28));
    row->addWidget(iconLabel);
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(objectName);
    heading->setProperty("role", QStringLiteral("dialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    row->addWidget(heading, 1);
    column->addLayout(row);
    return heading;
}

QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* field) {
    field->setAccessibleName(text);
    return form_parts::fieldCaption(text, field, parent);
}

QLabel* errorLabel(QWidget* parent, const QString& objectName) {
    auto* error = new QLabel(parent);
    error->setObjectName(objectName);
    error->setAccessibleName(QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("error"));
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    return error;
}

void showState(QLabel* error, const std::optional<QString>& text, QPushButton* submit,
               const QString& submitLabel, bool busy) {
    error->setVisible(text.has_value());
    error->setText(text.value_or(QString()));
    // A single "&" would mark a shortcut letter instead of showing.
    submit->setText(QString(submitLabel).replace(QLatin1Char('&'), QStringLiteral("&&")));
    submit->setAccessibleName(submitLabel);
    submit->setEnabled(!busy);
}

std::optional<QString> errorIf(const std::optional<QString>& error, bool belongs) {
    return belongs ? error : std::nullopt;
}

}  // namespace quillo::shift_dialog_parts
