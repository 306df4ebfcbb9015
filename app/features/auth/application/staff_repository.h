#pragma once

#include "core/domain/id_generator.h"

#include <memory>

namespace quillo {

class AppDatabase;

// Placeholder for the staff repository: it holds what the entry point gives it until the repository
// proper is built, and has no operations yet.
class StaffRepository {
public:
    StaffRepository(AppDatabase& database, std::unique_ptr<IdGenerator> ids);
    StaffRepository(const StaffRepository&) = delete;
    StaffRepository& operator=(const StaffRepository&) = delete;

    AppDatabase& database() const { return *database_; }

private:
    AppDatabase* database_;
    std::unique_ptr<IdGenerator> ids_;
};

}  // namespace quillo
