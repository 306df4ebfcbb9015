#pragma once

#include "features/auth/domain/voided_line.h"
#include "features/auth/application/staff_repository.h"
