#pragma once

#include <QIcon>
#include <QString>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace quillo {

// The pieces the three shift dialogs share, so that they look alike.
namespace shift_dialog_parts {

// The icon and heading across the top; returns the heading label.
QLabel* addHeading(QBoxLayout* column, QWidget* parent, const QIcon& icon, const QString& text,
                   const QString& objectName);
// A field's label above it, bound to the field for screen readers.
QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* field);
// The red line that shows a refusal; empty while there is none.
QLabel* errorLabel(QWidget* parent, const QString& objectName);
// The error line and the submit button as the dialog's state says.
void showState(QLabel* error, const std::optional<QString>& text, QPushButton* submit,
               const QString& submitLabel, bool busy);
// The error of one field, or of the whole form: the text when it belongs there, else none.
std::optional<QString> errorIf(const std::optional<QString>& error, bool belongs);

}  // namespace shift_dialog_parts

}  // namespace quillo
