/*
 * Creates a MoneyField, adds its caption and then the field to the column, names its inner edit
 * and fills it with the given text.
 */
#include "features/customers/presentation/customer_dialog_parts.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/money_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillo::customer_dialog_parts {

using form_parts::label;

MoneyField* moneyField(QWidget* parent, QVBoxLayout* column, const QString& name,
                       const QString& caption, const QString& text) {
    auto* money = new MoneyField(parent);
    // The caption is added before the field so that it sits above it.
    column->addWidget(form_parts::fieldCaption(caption, money->edit(), parent));
    money->edit()->setObjectName(name);
    money->edit()->setAccessibleName(caption);
    money->setText(text);
    column->addWidget(money);
    return money;
}

}  // namespace quillo::customer_dialog_parts
