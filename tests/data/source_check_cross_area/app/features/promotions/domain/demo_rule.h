#pragma once

#include "features/checkout/domain/sale_calculation.h"
#include "features/promotions/domain/customer_tier.h"
