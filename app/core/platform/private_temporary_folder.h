#pragma once

#include <QString>

namespace quillo {

// A temporary folder that only the current user can enter: $XDG_CACHE_HOME (~/.cache when
// unset or not absolute), the company name, the product name, then "temporary"; created when
// missing and kept at mode 0700. Unlike the shared /tmp, no other user can plant a file or a
// link under a name the till is about to write. Fails with a StateError naming the folder.
QString privateTemporaryFolder();

}  // namespace quillo
