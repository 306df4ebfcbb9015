#pragma once

#include "core/widgets/dialog_host.h"
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

class QWidget;

namespace quillo {

// "Add New Supplier": closes only with a company name.
QWidget* supplierDialog(DialogResult<SupplierForm> result);

}  // namespace quillo
