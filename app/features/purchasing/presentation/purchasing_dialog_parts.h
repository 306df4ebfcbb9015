#pragma once

namespace quillo {

// What the purchasing screen's dialogs share, so that they look alike.
namespace purchasing_dialog_parts {

constexpr int kDialogWidth = 560;

}  // namespace purchasing_dialog_parts

}  // namespace quillo
