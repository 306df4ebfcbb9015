#pragma once

#include "core/database/rows.h"
#include "features/catalog/domain/naira_text.h"
#include "features/catalog/presentation/models/product_category_choices.h"
#include "features/catalog/presentation/product_form_view_model.h"

#include <initializer_list>
#include <map>
#include <optional>

namespace quillo {

// The typed texts of a product dialog's fields and the errors of its last save, for a
// dialog's own Field enum (which names a Category field).
template <class Field>
class ProductForm : public ProductFormViewModel {
public:
    using Check = std::optional<QString> (*)(Field field, const QString& text);

    QString text(Field field) const {
        const auto found = texts_.find(field);
        return found == texts_.end() ? QString() : found->second;
    }

    void setText(Field field, const QString& text) {
        if (this->text(field) == text) return;
        texts_[field] = text;
        emit changed();
    }

    // Errors of the last save, by field; typing does not clear them.
    std::optional<QString> error(Field field) const {
        const auto found = errors_.find(field);
        if (found == errors_.end()) return std::nullopt;
        return found->second;
    }

    // A category made with "New": suggested from now on and put into the field.
    void categoryCreated(const Category& category) {
        texts_[Field::Category] = category.name;
        categories()->add(category.name);
    }

protected:
    using ProductFormViewModel::ProductFormViewModel;

    // Checks the fields in this order and shows what fails under its field.
    bool passes(std::initializer_list<Field> fields, Check check) {
        errors_.clear();
        for (Field field : fields)
            if (std::optional<QString> message = check(field, text(field)))
                errors_[field] = *message;
        emit changed();
        return errors_.empty();
    }

    // An optional price that has passed its check: none when left blank.
    std::optional<qint64> optionalKobo(Field field) const {
        if (text(field).trimmed().isEmpty()) return std::nullopt;
        return nairaTextToKobo(text(field));
    }

    std::map<Field, QString> texts_;

private:
    std::map<Field, QString> errors_;
};

}  // namespace quillo
