// A repository holds the store: the rule is for presentation code only.
#pragma once

#include "core/database/app_database.h"
