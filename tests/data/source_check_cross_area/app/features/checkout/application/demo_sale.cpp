// Planted examples for the source check's own test: one area's code using another's.
#include "core/domain/payment_method.h"
#include "features/checkout/domain/sale_calculation.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/domain/low_stock.h"
#include "features/returns/application/returns_repository.h"
// #include "features/catalog/domain/product_type.h" in a comment is no include.
