#pragma once

#include "core/widgets/dialog_host.h"

#include <QString>

class QWidget;

namespace quillo {

// "Category In Use": the reason a category cannot go, and one button.
QWidget* inUseDialog(const QString& title, const QString& body, DialogResult<bool> result);

}  // namespace quillo
