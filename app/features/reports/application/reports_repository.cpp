#include "features/reports/application/reports_repository.h"

namespace quillo {

ReportsRepository::ReportsRepository(AppDatabase& database) : database_(&database) {}

}  // namespace quillo
