/*
 * Builds the parts the transfer dialogs share into a column layout the caller supplies: a heading
 * with a close button, captioned line edits, error lines tied to a field, and a busy state for
 * action buttons. Each builder gives its widgets object names derived from the given prefix or
 * name. Widgets go into the column in call order, so callers build their dialog top to bottom.
 */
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

// Object names are the prefix plus "Title", "Subtitle" and "Close"; for example, the prefix
// "dispatch" gives "dispatchTitle".
QPushButton* addHeader(QBoxLayout* column, QWidget* parent, QIcon (*icon)(const QColor&),
                       const QString& title, const QString& subtitle, const QString& prefix) {
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(parent, column, icon, MessageKind::Accent, title, subtitle);
    heading.title->setObjectName(prefix + QStringLiteral("Title"));
    heading.subtitle->setObjectName(prefix + QStringLiteral("Subtitle"));
    // The dispatch dialog writes its origin here once it is known.
    heading.subtitle->show();
    heading.close->setObjectName(prefix + QStringLiteral("Close"));
    return heading.close;
}

QLineEdit* captionedField(QBoxLayout* column, QWidget* parent, const QString& name,
                          const QString& captionText, const QString& text, const QString& hint) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setAccessibleName(captionText);
    field->setPlaceholderText(hint);
    // The caption is given the field and is added before it, so it sits directly above the field
    // in the column.
    column->addWidget(form_parts::fieldCaption(captionText, field, parent));
    column->addWidget(field);
    return field;
}

FieldError* fieldError(QBoxLayout* column, QWidget* parent, const QString& objectName,
                       QWidget* field) {
    // The error line is added under whatever the column last received, so call this right after
    // the field it describes.
    auto* line = new FieldError(field, parent);
    line->setObjectName(objectName);
    column->addWidget(line);
    return line;
}

// Idle text and icon are not remembered, so every call must pass them again; disabling the button
// while busy stops a second press.
void showBusy(QPushButton* button, const QString& idle, const QString& busyText, const QIcon& icon,
              bool busy) {
    const QString text = busy ? busyText : idle;
    // A single "&" would mark a shortcut letter instead of showing.
    button->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The accessible name gets the unescaped text, because the doubled ampersand only matters to
    // the button's displayed label.
    button->setAccessibleName(text);
    // While busy, the icon is dropped and only busyText shows.
    button->setIcon(busy ? QIcon() : icon);
    button->setEnabled(!busy);
}

}  // namespace quillo::transfer_dialog_parts
