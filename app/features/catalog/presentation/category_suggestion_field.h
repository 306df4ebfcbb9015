#pragma once

#include <QLineEdit>

class QCompleter;
class QStringListModel;

namespace quillo {

class ProductCategoryChoices;

// The product dialogs' category field: any text, with the known names that hold the typed text
// offered below it. Choosing one puts it into the field.
class CategorySuggestionField : public QLineEdit {
    Q_OBJECT
public:
    CategorySuggestionField(ProductCategoryChoices* choices, QWidget* parent = nullptr);

    // The names offered for the text in the field now.
    QStringList offered() const;

signals:
    // The text changed by typing or by choosing a suggestion.
    void chosen(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void refresh();

    ProductCategoryChoices* choices_;
    QStringListModel* model_;
    QCompleter* completer_;
};

}  // namespace quillo
