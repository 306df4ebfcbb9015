#pragma once

#include "core/widgets/dialog_host.h"
#include "features/customers/presentation/customers_screen_view_model.h"

#include <QString>

class QWidget;

namespace quillo {

// "Record Repayment: " + the name: the debt, the amount, the method and a note.
QWidget* repaymentDialog(const QString& title, const QString& debt, const RepaymentForm& form,
                         DialogResult<RepaymentForm> result);

}  // namespace quillo
