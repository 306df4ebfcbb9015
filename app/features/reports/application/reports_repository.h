#pragma once

namespace quillo {

class AppDatabase;

// Placeholder for the management-reports repository (it only reads): it holds what the entry point
// gives it until the repository proper is built, and has no operations yet.
class ReportsRepository {
public:
    explicit ReportsRepository(AppDatabase& database);
    ReportsRepository(const ReportsRepository&) = delete;
    ReportsRepository& operator=(const ReportsRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
};

}  // namespace quillo
