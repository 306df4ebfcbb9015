#pragma once

#include "features/settings/domain/store_config.h"
#include "features/settings/application/store_settings_repository.h"
