#include "core/database/conn.h"
#include "features/catalog/application/product_repository.h"
