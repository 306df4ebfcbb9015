#pragma once

// The access guard lives in core; this path stays for code written against it here.
#include "core/domain/permission_enforcement.h"
