#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace quillo {

class MoneyField;

// What the customer and repayment dialogs share, so that they look alike.
namespace customer_dialog_parts {

constexpr int kDialogWidth = 520;

// A caption over a naira field, added to `column`; the caption is also the field's accessible
// name.
MoneyField* moneyField(QWidget* parent, QVBoxLayout* column, const QString& name,
                       const QString& caption, const QString& text);

}  // namespace customer_dialog_parts

}  // namespace quillo
