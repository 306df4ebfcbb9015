#pragma once

#include "core/widgets/form_parts.h"

#include <QString>

#include <optional>

class QBoxLayout;
class QColor;
class QIcon;
class QLabel;
class QPushButton;
class QWidget;

namespace quillo {

class NoticeBox;

// The pieces the three shift dialogs share, so that they look alike.
namespace shift_dialog_parts {

// The dialog's heading across the top, its title named `objectName`.
form_parts::DialogHeading addHeading(QBoxLayout* column, QWidget* parent,
                                     QIcon (*icon)(const QColor&), MessageKind meaning,
                                     const QString& text, const QString& subtitle,
                                     const QString& objectName);
// A field's label above it, bound to the field for screen readers.
QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* field);
// The box that shows a refusal of the form; hidden while there is none.
NoticeBox* errorLabel(QWidget* parent, const QString& objectName);
// The refusal and the submit button as the dialog's state says.
void showState(NoticeBox* error, const std::optional<QString>& text, QPushButton* submit,
               const QString& submitLabel, bool busy);
// The error of one field, or of the whole form: the text when it belongs there, else none.
std::optional<QString> errorIf(const std::optional<QString>& error, bool belongs);

}  // namespace shift_dialog_parts

}  // namespace quillo
