#pragma once

#include "core/widgets/dialog_host.h"
#include "features/purchasing/presentation/new_purchase_order_view_model.h"

class QWidget;

namespace quillo {

// "Create Purchase Order (PO)": binds the fields and the lines to the order's model.
QWidget* newOrderDialog(NewPurchaseOrderChoices choices, DialogResult<PlacedPurchaseOrder> result);

}  // namespace quillo
