// Packing and verifying the backup of a store after a year of trade: 10,000 products, 100,000
// sales of two lines each, 500,000 stock movements and 200 local product pictures. Besides the
// time, each benchmark reports the archive size and the peak resident memory of the operation
// (the process's high-water mark is reset before it, where the kernel allows that).

#include "core/backup/backup_codec.h"
#include "core/database/app_database.h"
#include "features/settings/domain/store_config.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

#include <fstream>
#include <random>
#include <string>

using namespace quillo;

namespace {

constexpr int kProducts = 10'000;
constexpr int kSales = 100'000;
constexpr int kMovements = 500'000;
constexpr int kPictures = 200;
constexpr int kPictureBytes = 120'000;

struct YearStore {
    test::TempFolder folder;
    QString store() const { return folder.file(QStringLiteral("quillo.sqlite")); }
    QString support() const { return folder.path(); }
    QString snapshot() const { return folder.file(QStringLiteral("snapshot.sqlite")); }
};

QString productId(int i) {
    return QStringLiteral("product-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// One transaction; the data layer keeps one prepared statement per table and column set.
YearStore& yearStore() {
    static YearStore* store = [] {
        auto* s = new YearStore;
        QDir(s->support()).mkpath(QStringLiteral("product_images"));
        std::mt19937 random(7);
        QStringList pictures;
        for (int i = 0; i < kPictures; ++i) {
            QByteArray bytes(kPictureBytes, '\0');
            for (char& b : bytes) b = static_cast<char>(random());
            const QString path =
                QDir(s->support()).filePath(QStringLiteral("product_images/%1.jpg").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            pictures << path;
        }
        QFile config(QDir(s->support()).filePath(QStringLiteral("store_settings_config.json")));
        config.open(QIODevice::WriteOnly);
        config.write(R"({"storeName":"Year Store"})");
        config.close();

        auto db = AppDatabase::inFolder(s->support());
        test::await(db->transaction([pictures](Conn& c) {
            std::mt19937 random(42);
            const QDateTime opened(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
            for (int i = 0; i < kProducts; ++i) {
                ProductsCompanion p =
                    ProductsCompanion::insert({.id = productId(i),
                                               .name = QStringLiteral("Product %1").arg(i),
                                               .costPriceKobo = 10'000 + i,
                                               .sellingPriceKobo = 12'000 + i,
                                               .createdAt = opened,
                                               .updatedAt = opened});
                if (i < kPictures)
                    p.imagePath = std::optional<QString>(pictures[i]);
                else if (i < kPictures + 100)
                    p.imagePath = std::optional<QString>(
                        QStringLiteral("https://cdn.example.com/%1.jpg").arg(i));
                c.insert(p);
            }
            std::uniform_int_distribution<int> product(0, kProducts - 1);
            int movements = 0;
            for (int i = 0; i < kSales; ++i) {
                const QString sale = QStringLiteral("sale-%1").arg(i, 6, 10, QLatin1Char('0'));
                const QDateTime at = opened.addSecs(static_cast<qint64>(i) * 315);
                c.insert(SalesCompanion::insert({.id = sale,
                                                 .receiptNumber = QStringLiteral("R-%1").arg(i),
                                                 .subtotalKobo = 24'000,
                                                 .vatKobo = 1'800,
                                                 .totalKobo = 25'800,
                                                 .paymentMethod = QStringLiteral("cash"),
                                                 .completedAt = at}));
                for (int line = 0; line < 2; ++line) {
                    const QString item = productId(product(random));
                    c.insert(
                        SaleLinesCompanion::insert({.id = sale + QStringLiteral("-%1").arg(line),
                                                    .saleId = sale,
                                                    .productId = item,
                                                    .productName = item,
                                                    .quantity = 1,
                                                    .unitPriceKobo = 12'000,
                                                    .lineTotalKobo = 12'000,
                                                    .vatKobo = 900}));
                    c.insert(StockMovementsCompanion::insert(
                        {.id = QStringLiteral("move-%1").arg(movements++),
                         .productId = item,
                         .movementType = QStringLiteral("OUT"),
                         .quantityDelta = -1,
                         .referenceType = QStringLiteral("SALE"),
                         .referenceId = sale,
                         .occurredAt = at}));
                }
            }
            while (movements < kMovements) {
                c.insert(StockMovementsCompanion::insert(
                    {.id = QStringLiteral("move-%1").arg(movements++),
                     .productId = productId(product(random)),
                     .movementType = QStringLiteral("IN"),
                     .quantityDelta = 24,
                     .referenceType = QStringLiteral("ADJUSTMENT"),
                     .referenceId = QStringLiteral("restock"),
                     .occurredAt = opened}));
            }
        }));
        test::await(db->close());
        return s;
    }();
    return *store;
}

QString storeNameOf(const nlohmann::ordered_json& json) {
    return StoreConfig::fromJson(json).storeName;
}

qint64 statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    return 0;
}

// Resets the resident high-water mark; the peak read afterwards is then this operation's.
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct PeakMemory {
    double peakMiB = 0;
    double aboveStartMiB = 0;
};

template <typename F>
PeakMemory measurePeak(F fn) {
    resetPeak();
    const qint64 start = statusKiB("VmRSS");
    fn();
    const qint64 peak = statusKiB("VmHWM");
    return {peak / 1024.0, (peak - start) / 1024.0};
}

void freshSnapshot(const YearStore& s) {
    QFile::remove(s.snapshot());
    QFile::copy(s.store(), s.snapshot());
}

void BM_BackupPackSnapshot(benchmark::State& state) {
    YearStore& s = yearStore();
    PeakMemory peak;
    qint64 archiveBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshSnapshot(s);
        state.ResumeTiming();
        peak = measurePeak([&] {
            const QByteArray archive = BackupCodec::packSnapshot(
                s.snapshot(), s.support(), storeNameOf, QDateTime::currentDateTimeUtc());
            archiveBytes = archive.size();
        });
    }
    state.counters["archive_MiB"] = archiveBytes / 1048576.0;
    state.counters["peak_rss_MiB"] = peak.peakMiB;
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_BackupPackSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupInspectBytes(benchmark::State& state) {
    YearStore& s = yearStore();
    freshSnapshot(s);
    const QByteArray archive = BackupCodec::packSnapshot(s.snapshot(), s.support(), storeNameOf,
                                                         QDateTime::currentDateTimeUtc());
    PeakMemory peak;
    for (auto _ : state) {
        peak = measurePeak([&] {
            const VerifiedBackup verified = BackupCodec::inspectBytes(archive, storeNameOf);
            benchmark::DoNotOptimize(verified.summary.digest.size());
        });
    }
    state.counters["archive_MiB"] = archive.size() / 1048576.0;
    state.counters["peak_rss_MiB"] = peak.peakMiB;
    state.counters["peak_above_start_MiB"] = peak.aboveStartMiB;
}
BENCHMARK(BM_BackupInspectBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
