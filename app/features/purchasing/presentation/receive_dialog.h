#pragma once

#include "core/widgets/dialog_host.h"
#include "features/purchasing/presentation/purchasing_screen_view_model.h"

class QWidget;

namespace quillo {

// The goods-received note: the lines arriving and whether their costs become the catalogue's.
QWidget* receiveDialog(const GoodsReceivedNote& note, DialogResult<bool> result);

}  // namespace quillo
