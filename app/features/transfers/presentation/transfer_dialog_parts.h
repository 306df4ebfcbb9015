#pragma once

#include <QIcon>
#include <QString>

#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quillo {

class FieldError;

// The pieces the transfer dialogs share, so that they look alike.
namespace transfer_dialog_parts {

// The title, the line under it and the close button (×) across the top; returns the button.
QPushButton* addHeader(QBoxLayout* column, QWidget* parent, const QString& title,
                       const QString& subtitle, const QString& prefix);
// The red box at the top that shows a refusal; hidden while there is none.
QLabel* errorBox(QWidget* parent, const QString& objectName);
void showError(QLabel* box, const std::optional<QString>& text);
// The caption over a field, tied to it for screen readers and its shortcut letter.
QLabel* caption(const QString& text, QWidget* field, QWidget* parent);
// A caption over a line edit, both added to the column.
QLineEdit* captionedField(QBoxLayout* column, QWidget* parent, const QString& name,
                          const QString& caption, const QString& text = {},
                          const QString& hint = {});
// The kit's error line under `field`, added to the column.
FieldError* fieldError(QBoxLayout* column, QWidget* parent, const QString& objectName,
                       QWidget* field);
// A button's text and icon as its action's state says.
void showBusy(QPushButton* button, const QString& idle, const QString& busyText, const QIcon& icon,
              bool busy);

}  // namespace transfer_dialog_parts

}  // namespace quillo
