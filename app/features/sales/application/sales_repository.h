#pragma once

namespace quillo {

class AppDatabase;

// Placeholder for the sales-history repository (it only reads): it holds what the entry point gives
// it until the repository proper is built, and has no operations yet.
class SalesRepository {
public:
    explicit SalesRepository(AppDatabase& database);
    SalesRepository(const SalesRepository&) = delete;
    SalesRepository& operator=(const SalesRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
};

}  // namespace quillo
