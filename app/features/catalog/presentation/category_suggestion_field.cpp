/*
 * A line edit whose completer popup lists the category names that the choices object suggests for
 * the current text. The choices do the matching, and the completer only displays them. refresh
 * reloads the list at construction, on focus, on each edit and whenever the choices change. Each
 * typed edit, and each suggestion picked, is emitted as chosen.
 */
#include "features/catalog/presentation/category_suggestion_field.h"

#include "features/catalog/presentation/models/product_category_choices.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace quillo {

CategorySuggestionField::CategorySuggestionField(ProductCategoryChoices* choices, QWidget* parent)
    : QLineEdit(parent),
      choices_(choices),
      model_(new QStringListModel(this)),
      completer_(new QCompleter(model_, this)) {
    // The choices filter by themselves (any position, any case); the completer only shows them.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer_);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) {
                // setText does not emit textEdited, so chosen is emitted here for a picked name as
                // well.
                setText(name);
                emit chosen(name);
            });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        refresh();
        // The list is refreshed first, so the popup shows matches for the new text. It opens only
        // while the field has focus and there is at least one name, so an empty result shows no
        // popup.
        if (hasFocus() && !model_->stringList().isEmpty()) completer_->complete();
        emit chosen(typed);
    });
    connect(choices_, &ProductCategoryChoices::changed, this, &CategorySuggestionField::refresh);
    refresh();
}

QStringList CategorySuggestionField::offered() const {
    return model_->stringList();
}

void CategorySuggestionField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Refreshing on focus makes the list reflect the field's text and the choices as they stand
    // when the user comes back.
    refresh();
}

void CategorySuggestionField::refresh() {
    model_->setStringList(choices_->suggestions(text()));
}

}  // namespace quillo
