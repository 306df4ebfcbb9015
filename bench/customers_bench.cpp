// The customers screen's search over a store with 10,000 customer accounts (one in twenty
// inactive): the time from listening to watchCustomers with a typed query to its first list on
// the listener's thread, as each keystroke in the search box costs.

#include "features/customers/application/customer_repository.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <QObject>

#include <memory>
#include <random>

using namespace quillo;

namespace {

constexpr int kCustomers = 10'000;

// Members are initialised in declaration order, which this relies on: the folder exists before the
// database is opened in it, and the repository is built on the already-opened database, so moving
// `db` or `repo` above `folder` would use unconstructed members.
struct CustomerStore {
    test::TempFolder folder;
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder.path());
    CustomerRepository repo{*db, std::make_unique<UuidV7Generator>()};
};

// Built and seeded on the first call only, then shared by every run of the benchmark; the store is
// heap-allocated and never deleted, so it lasts for the whole process. All 10,000 rows go in one
// transaction.
CustomerStore& customerStore() {
    static CustomerStore* store = [] {
        auto* s = new CustomerStore;
        test::await(s->db->transaction([](Conn& c) {
            const char* first[] = {"Ada",    "Bola",   "Chidi", "Dayo", "Emeka", "Funke", "Gbenga",
                                   "Halima", "Ifeoma", "Jide",  "Kemi", "Lanre", "Musa",  "Ngozi"};
            const char* last[] = {"Obi",   "Adeyemi",  "Okafor",  "Bello", "Eze",     "Ogunleye",
                                  "Nwosu", "Abubakar", "Balogun", "Okeke", "Ibrahim", "Adewale"};
            // A fixed seed gives the same list of names on every run, so the number of matches and
            // the timings can be compared between runs.
            std::mt19937 random(42);
            const QDateTime created = QDateTime::fromSecsSinceEpoch(1'700'000'000);
            for (int i = 0; i < kCustomers; ++i) {
                // Every fourth customer (i % 4 == 0) has no phone. The others get "080" and
                // 10,000,000 + i padded to 8 digits, so i = 1 gives "08010000001".
                CustomersCompanion row = CustomersCompanion::insert(
                    {.id = newUuidV7(),
                     .fullName = QStringLiteral("%1 %2").arg(
                         QLatin1String(first[random() % std::size(first)]),
                         QLatin1String(last[random() % std::size(last)])),
                     .phone = i % 4 == 0 ? std::nullopt
                                         : std::optional<QString>(QStringLiteral("080%1").arg(
                                               10'000'000 + i, 8, 10, QLatin1Char('0'))),
                     .creditLimitKobo = 5'000'000,
                     .createdAt = created,
                     .updatedAt = created});
                // Set on the companion after insert() has built it. Customers with i % 20 == 0 are
                // inactive, which is 500 of the 10,000.
                row.isActive = i % 20 != 0;
                c.insert(row);
            }
        }));
        return s;
    }();
    return *store;
}

// Each iteration opens a new subscription with the query exactly as typed, spaces and capitals
// included, and ends once the first list has been delivered.
void BM_WatchCustomersSearch(benchmark::State& state) {
    CustomerRepository& repo = customerStore().repo;
    std::size_t listed = 0;
    for (auto _ : state) {
        // The context and subscription are created inside the loop, so each iteration's listener
        // ends with that iteration and cannot receive the next iteration's lists.
        QObject context;
        bool delivered = false;
        Subscription sub = repo.watchCustomers(QStringLiteral("  ADE "))
                               .listen(
                                   &context,
                                   [&](const std::vector<Customer>& customers) {
                                       listed = customers.size();
                                       delivered = true;
                                   },
                                   // A failing search ends the run: its figure would mean nothing.
                                   [](std::exception_ptr error) { std::rethrow_exception(error); });
        // Keeps processing events on this thread until the listener has run, so the time includes
        // delivery across threads.
        test::pumpUntil([&] { return delivered; });
    }
    // Only the size of the last delivered list is reported.
    state.counters["customers_listed"] = static_cast<double>(listed);
}
// The query runs on the worker thread, so wall time is measured rather than this thread's CPU
// time.
BENCHMARK(BM_WatchCustomersSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
