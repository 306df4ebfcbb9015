#pragma once

#include "core/widgets/dialog_host.h"
#include "features/customers/presentation/customers_screen_view_model.h"

class QWidget;

namespace quillo {

// "Register New Customer" or "Edit Customer Profile": closes only with a full name.
QWidget* customerDialog(const CustomerForm& form, bool editing, DialogResult<CustomerForm> result);

}  // namespace quillo
