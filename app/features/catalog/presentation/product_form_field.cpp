/*
 * Builds one labelled input for the product dialogs: a caption, a line edit and an error line
 * beneath it. The constructor fixes the layout once, from the kind and from the label text. After
 * that, setText and setError only push the model's state into the widgets, and errorText reads
 * back what the error line shows.
 */
#include "features/catalog/presentation/product_form_field.h"

#include "core/widgets/field_error.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/money_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillo {

ProductFormField::ProductFormField(const QString& objectName, const QString& label, QWidget* parent,
                                   Kind kind)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // A price borrows the money field's own line edit and error line, so edit_ and error_ point
    // into it and only the money widget goes into the column.
    MoneyField* money = kind == Kind::Money ? new MoneyField(this) : nullptr;
    edit_ = money ? money->edit() : new QLineEdit(this);
    if (kind == Kind::Count) edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    edit_->setObjectName(objectName);
    edit_->setAccessibleName(label);
    // A bracketed note at the end of a caption ("[Optional Trade Price]") is set lighter beside
    // it, so that the caption stays on one line in a narrow column.
    const qsizetype noteAt = label.endsWith(u']') ? label.lastIndexOf(QStringLiteral(" [")) : -1;
    // For example, "Cost [Optional]" gives noteAt 4, the caption "Cost" and the note "[Optional]",
    // because mid(noteAt + 1) skips the space.
    label_ = new QLabel(literalCaption(noteAt > 0 ? label.left(noteAt) : label), this);
    label_->setTextFormat(Qt::PlainText);
    label_->setProperty("role", QStringLiteral("fieldLabel"));
    // Wrapping is turned off whenever a note was found, so the caption is never broken across
    // lines.
    label_->setWordWrap(noteAt < 0);
    label_->setBuddy(edit_);
    if (noteAt > 0) {
        auto* captionRow = new QHBoxLayout;
        captionRow->setSpacing(4);
        captionRow->addWidget(label_, 0, Qt::AlignBottom);
        auto* note = new QLabel(label.mid(noteAt + 1), this);
        note->setTextFormat(Qt::PlainText);
        note->setProperty("role", QStringLiteral("fieldNote"));
        // The note takes the row's stretch, so the caption keeps its natural width.
        captionRow->addWidget(note, 1, Qt::AlignBottom);
        column->addLayout(captionRow);
    } else {
        column->addWidget(label_);
    }
    if (money) {
        column->addWidget(money);
        error_ = money->errorLine();
    } else {
        column->addWidget(edit_);
        error_ = new FieldError(edit_, this);
        column->addWidget(error_);
    }
    // The error's name follows the field's, so "productName" gives "productNameError".
    error_->setObjectName(objectName + QStringLiteral("Error"));
    error_->setAccessibleName(label + QStringLiteral(" error"));
}

QString ProductFormField::errorText() const {
    return error_->shownError();
}

void ProductFormField::setError(const std::optional<QString>& error) {
    // A missing error is passed on as an empty string.
    error_->setError(error.value_or(QString()));
}

void ProductFormField::setText(const QString& text) {
    if (edit_->text() != text) edit_->setText(text);
}

}  // namespace quillo
