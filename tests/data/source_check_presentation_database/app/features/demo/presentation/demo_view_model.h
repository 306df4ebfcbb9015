// Planted examples for the source check's own test: a presentation file reaching for the store.
#pragma once

#include "core/database/rows.h"
#include "core/database/conn.h"
// #include "core/database/app_database.h" in a comment is no include.
#include "features/demo/application/demo_repository.h"
