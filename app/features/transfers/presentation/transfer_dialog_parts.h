#pragma once

#include <QIcon>
#include <QString>

#include <optional>

class QBoxLayout;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quillo {

class FieldError;

// The pieces the transfer dialogs share, so that they look alike.
namespace transfer_dialog_parts {

// The title, the line under it and the close button (×) across the top; returns the button.
QPushButton* addHeader(QBoxLayout* column, QWidget* parent, QIcon (*icon)(const QColor&),
                       const QString& title, const QString& subtitle, const QString& prefix);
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
