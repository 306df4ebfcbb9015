#include "features/customer_display/application/customer_display_process.h"
