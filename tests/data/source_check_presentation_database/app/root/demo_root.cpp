// The composition root opens the store, but has no use for a connection.
#include "core/database/app_database.h"
#include "core/database/conn.h"
