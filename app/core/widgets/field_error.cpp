/*
 * Shows a field's current error under it and mirrors it onto the field as the "invalid" style
 * property and its accessible description. setError records the latest error. An edit of the field
 * hides a shown error and remembers it as dismissed, so the same text given again stays hidden
 * until recheck clears every dismissal in a form. All showing and hiding goes through display.
 */
#include "core/widgets/field_error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

namespace quillo {

FieldError::FieldError(QWidget* field, QWidget* parent) : QLabel(parent), field_(field) {
    setProperty("role", QStringLiteral("error"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QLabel::hide();
    // Any change counts, typed or filled in by the program: an error about the value before it
    // must not stand under the new one.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textChanged, this, &FieldError::onEdited);
    else if (auto* choice = qobject_cast<QComboBox*>(field))
        connect(choice, &QComboBox::currentIndexChanged, this, &FieldError::onEdited);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        connect(plain, &QPlainTextEdit::textChanged, this, &FieldError::onEdited);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        connect(rich, &QTextEdit::textChanged, this, &FieldError::onEdited);
}

void FieldError::setError(const QString& error) {
    latest_ = error;
    // An empty error forgets the dismissal, so a dismissed "Required", then "", then "Required"
    // shows the second time.
    if (error.isEmpty()) dismissed_.clear();
    display(error == dismissed_ ? QString() : error);
}

QString FieldError::shownError() const {
    return isHidden() ? QString() : text();
}

void FieldError::recheck(QWidget* form) {
    for (FieldError* line : form->findChildren<FieldError*>()) {
        line->dismissed_.clear();
        line->display(line->latest_);
    }
}

void FieldError::onEdited() {
    // With nothing shown there is nothing to dismiss, so an edit while no error is visible leaves
    // dismissed_ untouched.
    if (isHidden()) return;
    dismissed_ = latest_;
    display({});
}

void FieldError::display(const QString& error) {
    setText(error);
    setVisible(!error.isEmpty());
    if (!field_) return;
    field_->setAccessibleDescription(error);
    // Re-polishing only when the flag actually flips spares the field a restyle when one non-empty
    // error replaces another.
    if (field_->property("invalid").toBool() == !error.isEmpty()) return;
    field_->setProperty("invalid", !error.isEmpty());
    field_->style()->unpolish(field_);
    field_->style()->polish(field_);
}

}  // namespace quillo
