#include "core/database/conn.h"
