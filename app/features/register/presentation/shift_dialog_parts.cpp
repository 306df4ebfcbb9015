/*
 * Small helpers that give the shift dialogs the same heading, field labels, error box and
 * submit-button handling. Each helper only configures widgets built here or by form_parts.
 */
#include "features/register/presentation/shift_dialog_parts.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/notice_box.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillo::shift_dialog_parts {

form_parts::DialogHeading addHeading(QBoxLayout* column, QWidget* parent,
                                     QIcon (*icon)(const QColor&), MessageKind meaning,
                                     const QString& text, const QString& subtitle,
                                     const QString& objectName) {
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(parent, column, icon, meaning, text, subtitle);
    // Only the title is renamed, so tests and styles can tell the dialogs' headings apart.
    heading.title->setObjectName(objectName);
    return heading;
}

QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* field) {
    // The field's accessible name is the visible label text, so screen readers announce the same
    // words.
    field->setAccessibleName(text);
    return form_parts::fieldCaption(text, field, parent);
}

NoticeBox* errorLabel(QWidget* parent, const QString& objectName) {
    auto* error = new NoticeBox(objectName, parent);
    error->textLabel()->setAccessibleName(QStringLiteral("Error"));
    return error;
}

void showState(NoticeBox* error, const std::optional<QString>& text, QPushButton* submit,
               const QString& submitLabel, bool busy) {
    // Having no error passes an empty text to the notice box.
    error->setNotice(MessageKind::Error, text.value_or(QString()));
    // A single "&" would mark a shortcut letter instead of showing.
    submit->setText(QString(submitLabel).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The accessible name keeps the unescaped label, so "Close & Reconcile Shift" is read with one
    // "&".
    submit->setAccessibleName(submitLabel);
    // Disabling the button while busy stops a second submit from the keyboard or the mouse.
    submit->setEnabled(!busy);
}

std::optional<QString> errorIf(const std::optional<QString>& error, bool belongs) {
    // For example, with errorIf(error, onFloat) and errorIf(error, !onFloat), an error is returned
    // for exactly one of the two places.
    return belongs ? error : std::nullopt;
}

}  // namespace quillo::shift_dialog_parts
