/*
 * Tests StoreSettingsRepository, which keeps one configuration both as the 'primary' row of
 * store_settings and as a JSON file in the store folder. Loading reads a file that parses as a
 * whole configuration instead of the row, falls back to the row otherwise, and on a first start
 * creates the row. Saving asks the access guard, runs its checks in a fixed order, normalises
 * texts, writes a temporary file and swaps it in, rolls the row back if the file fails, and
 * announces the stored result to listeners. The fixture listens from construction and gives every
 * instance the same database, folder, broadcaster and FakeClock.
 */
#include "features/settings/application/store_settings_repository.h"

#include "core/domain/errors.h"
#include "support/await.h"
#include "support/fail_on_error.h"
#include "support/print_qstring.h"
#include "support/test_store.h"

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillo {
namespace {

using test::await;
using test::expectNoDanglingReferences;
using Json = nlohmann::ordered_json;

// Refuses only after a turn of the event loop, as a PIN dialog would.
QCoro::Task<> refuse(int* asked) {
    // Counts the request before suspending, so refused calls are counted too.
    ++*asked;
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    throw StateError("You need the settings permission.");
}

// Counts the request and lets it through at once.
QCoro::Task<> allow(int* asked) {
    ++*asked;
    co_return;
}

// The failure a call ends with, as "<kind>: <message>", or "none".
template <typename F>
QString failureOf(F&& call) {
    // Catch clauses are tried in order, so the two named kinds must stay ahead of std::exception.
    try {
        call();
    } catch (const ArgumentError& e) {
        return "ArgumentError: " + e.message();
    } catch (const StateError& e) {
        return "StateError: " + e.message();
    } catch (const std::exception& e) {
        return QString("other: ") + e.what();
    }
    return "none";
}

// A valid configuration that differs from the defaults and from a first start.
StoreConfig validConfig(const QString& storeName) {
    // Differs from a first start in the tax number, footer, tax-inclusive flag, printer and
    // backups, so saving it shows in the row and the file; it passes every save check.
    StoreConfig config;
    config.storeName = storeName;
    config.tin = "11223344-0001";
    config.receiptFooter = "See you soon.";
    config.taxInclusiveByDefault = false;
    config.printer = PrinterSettings(PrinterConnection::network, {}, "192.168.1.50", 9100);
    config.autoBackup = AutoBackupSettings(true, "/srv/till-backups", 14);
    return config;
}

class StoreSettingsRepositoryTest : public ::testing::Test {
protected:
    // Subscribing here, before any test step, puts every announcement of a test into announced_.
    StoreSettingsRepositoryTest() {
        subscription_ = repository_.watchConfig().listen(
            &context_, [this](const StoreConfig& config) { announced_.push_back(config); },
            test::failOnError());
    }

    // A second instance over the same database, folder and clock, standing for the next start; it
    // holds none of repository_'s cached state.
    StoreSettingsRepository makeRepository() {
        return StoreSettingsRepository(store_.db(), changes_, store_.folder(), clock_);
    }
    QString filePath() const {
        return QDir(store_.folder()).filePath("store_settings_config.json");
    }

    std::optional<StoreSetting> row() {
        return store_.sync([](Conn& c) { return c.findById<StoreSetting>("primary"); });
    }
    qint64 rowCount() {
        return store_.sync(
            [](Conn& c) { return c.queryInteger("SELECT COUNT(*) FROM store_settings"); });
    }
    // Empty when the file cannot be opened, which includes when it does not exist.
    std::optional<QByteArray> fileText() const {
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
    void writeFile(const QByteArray& text) const {
        QFile file(filePath());
        // Truncate so a shorter text keeps nothing of the one written before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void setRowStoreName(const QString& name) {
        store_.sync([name](Conn& c) {
            c.execute("UPDATE store_settings SET store_name = ? WHERE id = 'primary'", {name});
        });
    }
    // Hands queued announcements to the listener.
    const std::vector<StoreConfig>& announced() {
        QCoreApplication::processEvents();
        return announced_;
    }

    test::TestStore store_;
    Broadcaster<StoreConfig> changes_;
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    // Members are built in declaration order, so store_, changes_ and clock_ must stay above
    // repository_, whose initializer uses them.
    StoreSettingsRepository repository_ = makeRepository();
    QObject context_;
    Subscription subscription_;
    std::vector<StoreConfig> announced_;
};

TEST_F(StoreSettingsRepositoryTest, FirstStartCreatesTheRowAndWritesNoFile) {
    const StoreConfig config = await(repository_.loadConfig());

    StoreConfig expected;
    expected.storeName = "QUILLO Store";  // the column default
    EXPECT_EQ(config, expected);
    EXPECT_EQ(config.tin, StoreConfig::kSampleTin);

    const auto stored = row();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->storeName, "QUILLO Store");
    // The row keeps a null tax number, yet the loaded config carries StoreConfig::kSampleTin.
    EXPECT_EQ(stored->tin, std::nullopt);
    EXPECT_EQ(stored->receiptFooter, "Thank you for your patronage.");
    EXPECT_TRUE(stored->taxInclusiveByDefault);
    EXPECT_EQ(stored->updatedAt, clock_->now());
    EXPECT_FALSE(QFile::exists(filePath()));
    // A first start writes only the row: no file and no announcement.
    EXPECT_TRUE(announced().empty());

    // The next start finds the row in place; this instance keeps its cache.
    setRowStoreName("Changed Directly");
    EXPECT_EQ(await(repository_.loadConfig()), config);
    // A fresh instance reads the changed row, and neither load adds a second row.
    EXPECT_EQ(await(makeRepository().loadConfig()).storeName, "Changed Directly");
    EXPECT_EQ(rowCount(), 1);
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, TheFileReplacesTheRowWholesale) {
    await(repository_.loadConfig());
    store_.sync([](Conn& c) {
        c.execute(
            "UPDATE store_settings SET store_name = 'Row Shop', tin = 'ROW-TIN', "
            "receipt_footer = 'Row footer', tax_inclusive_by_default = 0");
    });
    // The file names just three keys; every other field must come from the defaults, not from the
    // row changed above.
    writeFile(R"({"storeName":"File Shop","terminalId":"REG-09","paperWidthMm":58})");

    StoreConfig expected;
    expected.storeName = "File Shop";
    expected.terminalId = "REG-09";
    expected.paperWidthMm = 58;
    EXPECT_EQ(await(makeRepository().loadConfig()), expected);
}

TEST_F(StoreSettingsRepositoryTest, AFileThatDoesNotReadAsAConfigurationIsIgnored) {
    await(repository_.loadConfig());
    setRowStoreName("Row Shop");
    // Each text fails to read as a configuration: a wrong kind, a float where an integer belongs,
    // cut-off JSON, an array, empty text and bytes that do not parse. Each falls back to the row.
    const QByteArray files[] = {
        R"({"storeName":5})",
        R"({"storeName":"File Shop","paperWidthMm":58.0})",
        R"({"storeName":"File Shop")",
        R"(["storeName","File Shop"])",
        "",
        "\xff\xfe{}",
    };
    for (const QByteArray& text : files) {
        writeFile(text);
        EXPECT_EQ(await(makeRepository().loadConfig()).storeName, "Row Shop") << text.constData();
    }
    // The file goes first because mkpath cannot turn an existing file into a folder; a folder at
    // the file's path cannot be read as a file either.
    QFile::remove(filePath());
    ASSERT_TRUE(QDir().mkpath(filePath()));
    EXPECT_EQ(await(makeRepository().loadConfig()).storeName, "Row Shop");
}

TEST_F(StoreSettingsRepositoryTest, RefusalsComeInOrderAndWriteNothing) {
    const StoreConfig baseline = validConfig("Base Shop");
    await(repository_.saveConfig(baseline));
    const auto rowBefore = row();
    const auto fileBefore = fileText();
    ASSERT_TRUE(rowBefore && fileBefore);
    ASSERT_EQ(announced().size(), 1u);
    clock_->advanceMs(60'000);  // a rewritten row would show a new time

    using Break = std::function<void(StoreConfig&)>;
    struct Check {
        QString message;
        std::vector<Break> breaks;  // each alone is refused with the message
        QString value = {};         // checks of one value (the printer, the backups) share it
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Listed in the order save checks them, which the loop below depends on. "  B  " is refused,
    // so the name is trimmed before its length is counted; NaN fails every comparison, so the
    // rates list it to show it is refused like any out-of-range value.
    const std::vector<Check> checks = {
        {"Store name must have at least 2 characters.",
         {[](auto& c) { c.storeName = "A"; }, [](auto& c) { c.storeName = "  B  "; }}},
        {"Receipt footer cannot be empty.", {[](auto& c) { c.receiptFooter = " \t "; }}},
        {"VAT rate must be between 0% and 100%.",
         {[](auto& c) { c.vatRatePercent = -0.5; }, [](auto& c) { c.vatRatePercent = 100.5; },
          [=](auto& c) { c.vatRatePercent = nan; }, [=](auto& c) { c.vatRatePercent = infinity; },
          // Refused even while VAT is off: the rate is still stored.
          [=](auto& c) {
              c.vatEnabled = false;
              c.vatRatePercent = -infinity;
          }}},
        {"Sales tax rate must be between 0% and 100%.",
         {[](auto& c) { c.salesTaxRatePercent = -1; }, [](auto& c) { c.salesTaxRatePercent = 101; },
          [=](auto& c) { c.salesTaxRatePercent = nan; }}},
        {"Return window days cannot be negative.", {[](auto& c) { c.returnWindowDays = -1; }}},
        {"Choose the receipt printer for this terminal.",
         {[](auto& c) { c.printer = PrinterSettings(PrinterConnection::cups, "  "); }},
         "printer"},
        {"Enter the receipt printer IP address.",
         {[](auto& c) { c.printer = PrinterSettings(PrinterConnection::network, {}, " "); }},
         "printer"},
        {"Printer port must be between 1 and 65535.",
         {[](auto& c) {
             // 65536 is one past the largest port.
             c.printer = PrinterSettings(PrinterConnection::network, {}, "10.0.0.5", 65536);
         }},
         "printer"},
        {"Cash drawer pin must be pin 2 or pin 5.",
         {[](auto& c) {
             c.printer = PrinterSettings(PrinterConnection::none, {}, {}, 9100, true, 2);
         }},
         "printer"},
        {"Keep between 1 and 60 automatic backups.",
         {[](auto& c) { c.autoBackup = AutoBackupSettings(true, "/srv/b", 61); }},
         "backups"},
        {"Choose a full folder path for automatic backups.",
         {[](auto& c) { c.autoBackup = AutoBackupSettings(true, "backups", 7); }},
         "backups"},
        {"Auto-lock must be between 0 (off) and 240 minutes.",
         {[](auto& c) { c.autoLockMinutes = 241; }, [](auto& c) { c.autoLockMinutes = -1; }}},
    };

    for (size_t i = 0; i < checks.size(); ++i) {
        for (size_t variant = 0; variant < checks[i].breaks.size(); ++variant) {
            // Every later check is broken too, so the message shows which check comes first.
            // (The order inside the printer and backup values is their own tests' concern.)
            StoreConfig config = validConfig("Next Shop");
            // For the first check's first variant the name becomes "A", then the first break of
            // every later check is applied too, so footer, both rates, return window, printer,
            // backups and auto-lock are all invalid, and only the store-name message may come
            // back.
            checks[i].breaks[variant](config);
            // A later check that shares this check's value is skipped, since its break would
            // overwrite the printer or backups this check just broke.
            for (size_t later = i + 1; later < checks.size(); ++later)
                if (checks[later].value.isEmpty() || checks[later].value != checks[i].value)
                    checks[later].breaks.front()(config);
            EXPECT_EQ(failureOf([&] { await(repository_.saveConfig(config)); }),
                      "ArgumentError: " + checks[i].message)
                << "check " << i << " variant " << variant;
        }
    }

    // After all the refusals the row, the file, the announcements and the cache stay as the
    // baseline left them, with no temporary file behind.
    EXPECT_EQ(row(), rowBefore);
    EXPECT_EQ(fileText(), fileBefore);
    EXPECT_EQ(announced().size(), 1u);
    EXPECT_EQ(await(repository_.loadConfig()), baseline);
    EXPECT_FALSE(QFile::exists(filePath() + ".tmp"));

    // Both ends of the auto-lock range are accepted; the last save leaves 0.
    for (int minutes : {240, 0}) {
        StoreConfig config = validConfig("Next Shop");
        config.autoLockMinutes = minutes;
        EXPECT_EQ(failureOf([&] { await(repository_.saveConfig(config)); }), "none") << minutes;
    }
    EXPECT_EQ(await(repository_.loadConfig()).autoLockMinutes, 0);
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, SavingNormalisesAndAnnouncesWhatWasStored) {
    // Every text here but stationLocation is trimmed, the till id is upper-cased, a blank tax
    // number becomes empty and a blank label becomes the default.
    StoreConfig config = validConfig("  Corner Shop  ");
    config.terminalId = " reg-02 ";
    config.tin = "   ";
    config.salesTaxLabel = "  ";
    config.receiptFooter = "  Come again.  ";
    config.address = " 1 Broad St ";
    config.phone = " 0803 ";
    config.email = " a@b.ng ";
    config.stationLocation = " Door ";  // not normalised
    config.printer = PrinterSettings(PrinterConnection::network, " Front ", " 10.0.0.5 ", 9100);
    config.autoBackup = AutoBackupSettings(true, " /srv/b ", 7);
    await(repository_.saveConfig(config));

    StoreConfig expected = config;
    expected.storeName = "Corner Shop";
    expected.terminalId = "REG-02";
    expected.tin = "";
    expected.salesTaxLabel = "Sales Tax";
    expected.receiptFooter = "Come again.";
    expected.address = "1 Broad St";
    expected.phone = "0803";
    expected.email = "a@b.ng";
    expected.printer = PrinterSettings(PrinterConnection::network, "Front", "10.0.0.5", 9100);
    expected.autoBackup = AutoBackupSettings(true, "/srv/b", 7);

    const auto stored = row();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->storeName, "Corner Shop");
    // The blank tax number is stored as NULL in the row, while the file keeps it as an empty
    // string.
    EXPECT_EQ(stored->tin, std::nullopt);
    EXPECT_EQ(stored->receiptFooter, "Come again.");
    EXPECT_FALSE(stored->taxInclusiveByDefault);
    EXPECT_EQ(stored->updatedAt, clock_->now());

    // The file holds exactly the JSON text of the normalised config.
    EXPECT_EQ(fileText(), QByteArray::fromStdString(expected.toJson().dump()));
    EXPECT_NE(fileText()->indexOf(R"("tin":"",)"), -1);
    EXPECT_FALSE(QFile::exists(filePath() + ".tmp"));

    ASSERT_EQ(announced().size(), 1u);
    // Listeners get the normalised config, not the one passed in.
    EXPECT_EQ(announced().front(), expected);
    EXPECT_EQ(await(repository_.loadConfig()), expected);
    EXPECT_EQ(await(makeRepository().loadConfig()), expected);

    // Listeners hear only saves made after they began listening.
    std::vector<StoreConfig> late;
    // Subscribing replays nothing: the late listener stays empty until the next save.
    const Subscription lateListener = repository_.watchConfig().listen(
        &context_, [&](const StoreConfig& c) { late.push_back(c); }, test::failOnError());
    QCoreApplication::processEvents();
    EXPECT_TRUE(late.empty());
    await(repository_.saveConfig(validConfig("Third Shop")));
    QCoreApplication::processEvents();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late.front().storeName, "Third Shop");
    EXPECT_EQ(announced().size(), 2u);
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, ARefusingGuardStopsSaveAndResetBeforeAnythingIsWritten) {
    int asked = 0;
    repository_.accessGuard = [&asked] { return refuse(&asked); };
    const QString refusal = "StateError: You need the settings permission.";
    EXPECT_EQ(failureOf([&] { await(repository_.saveConfig(validConfig("Shop"))); }), refusal);
    EXPECT_EQ(failureOf([&] { await(repository_.resetToDefaults()); }), refusal);
    // Refused before the other checks, too.
    EXPECT_EQ(failureOf([&] { await(repository_.saveConfig(validConfig("S"))); }), refusal);
    // Three refused calls ask three times: a refused reset stops at its own question and never
    // reaches its inner save.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(rowCount(), 0);  // not even the first-start row
    EXPECT_FALSE(QFile::exists(filePath()));
    EXPECT_TRUE(announced().empty());

    repository_.accessGuard = [&asked] { return allow(&asked); };
    await(repository_.saveConfig(validConfig("Shop")));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(announced().size(), 1u);
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, ResetKeepsPrinterAndAutomaticBackups) {
    StoreConfig configured = validConfig("Corner Shop");
    configured.autoLockMinutes = 30;
    configured.vatEnabled = false;
    configured.salesTaxLabel = "Levy";
    await(repository_.saveConfig(configured));

    int asked = 0;
    repository_.accessGuard = [&asked] { return allow(&asked); };
    const StoreConfig reset = await(repository_.resetToDefaults());

    StoreConfig expected;
    expected.printer = configured.printer;
    expected.autoBackup = configured.autoBackup;
    EXPECT_EQ(reset, expected);
    EXPECT_EQ(asked, 2);  // once for the reset, once for its save
    EXPECT_EQ(await(makeRepository().loadConfig()), expected);
    const auto stored = row();
    ASSERT_TRUE(stored);
    // Unlike a first start, the reset writes StoreConfig's own default name and the sample tax
    // number into the row instead of the column default and NULL.
    EXPECT_EQ(stored->storeName, "Orsella Store");
    EXPECT_EQ(stored->tin, QString(StoreConfig::kSampleTin));
    EXPECT_TRUE(stored->taxInclusiveByDefault);
    // The first save and the reset's save each announce once.
    ASSERT_EQ(announced().size(), 2u);
    EXPECT_EQ(announced().back(), expected);
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, AFileThatCannotBeWrittenFailsTheSaveAndChangesNothing) {
    const StoreConfig baseline = validConfig("Base Shop");
    await(repository_.saveConfig(baseline));
    const auto rowBefore = row();
    const auto fileBefore = fileText();
    clock_->advanceMs(60'000);

    // Root ignores folder permissions; a folder in the temporary file's place stops any writer.
    ASSERT_TRUE(QDir().mkpath(filePath() + ".tmp"));
    const QString failure =
        failureOf([&] { await(repository_.saveConfig(validConfig("Next Shop"))); });
    // A reason follows the fixed text, which the size check below requires.
    EXPECT_TRUE(failure.startsWith("StateError: Store settings could not be written to disk: "))
        << failure.toStdString();
    EXPECT_GT(failure.size(),
              QString("StateError: Store settings could not be written to disk: ").size());
    // The row keeps its old updatedAt despite the advanced clock, so its change was rolled back.
    EXPECT_EQ(row(), rowBefore);
    EXPECT_EQ(fileText(), fileBefore);
    EXPECT_EQ(announced().size(), 1u);
    EXPECT_EQ(await(repository_.loadConfig()), baseline);

    // With the folder gone saving works again; the failed attempt left nothing in the way.
    ASSERT_TRUE(QDir(filePath() + ".tmp").removeRecursively());
    await(repository_.saveConfig(validConfig("Next Shop")));
    EXPECT_EQ(await(makeRepository().loadConfig()).storeName, "Next Shop");
    EXPECT_EQ(row()->storeName, "Next Shop");
    expectNoDanglingReferences(store_.db());
}

TEST_F(StoreSettingsRepositoryTest, AFailedSwapRollsTheRowBack) {
    // Creates the row, so there is one to roll back.
    await(repository_.loadConfig());
    const auto rowBefore = row();
    clock_->advanceMs(60'000);
    // A non-empty folder where the file belongs: the temporary file is written, the swap fails.
    ASSERT_TRUE(QDir().mkpath(filePath() + "/inside"));

    const QString failure =
        failureOf([&] { await(repository_.saveConfig(validConfig("Next Shop"))); });
    EXPECT_TRUE(failure.startsWith("StateError: Store settings could not be written to disk: "))
        << failure.toStdString();
    // The row is unchanged and the temporary file, which was written, is gone after the failed
    // swap.
    EXPECT_EQ(row(), rowBefore);
    EXPECT_FALSE(QFile::exists(filePath() + ".tmp"));
    EXPECT_TRUE(announced().empty());
    expectNoDanglingReferences(store_.db());
}

}  // namespace
}  // namespace quillo
