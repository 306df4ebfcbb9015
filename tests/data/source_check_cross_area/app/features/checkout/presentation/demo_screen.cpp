// Screens compose several areas: the rule is for domain and application code only.
#include "features/customers/application/customer_repository.h"
#include "features/inventory/domain/low_stock.h"
