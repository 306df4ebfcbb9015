/*
 * Tests AppDatabase on several fronts: the schema it creates, against a golden file and its table
 * registry; how companions insert and update; how rows, dates and text or JSON forms are read and
 * written, with secrets redacted; its states after a failed open, a close and a shutdown; and live
 * queries. A live query comes from watch and listen and is re-run after a write to a table it
 * declares. Most cases use TestStore::sync, which runs a lambda on a Conn and returns its result;
 * others await the futures returned by run and transaction. Live query values arrive on the
 * listener's context only while the event loop runs, hence pumpUntil.
 */
#include "core/database/app_database.h"
#include "support/fail_on_error.h"
#include "support/golden.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace quillo;
using namespace quillo::test;

namespace {

// All times fall on one fixed local date, so tests vary only the time of day and milliseconds.
QDateTime at(int h, int m, int s, int ms = 0) {
    return QDateTime(QDate(2026, 3, 14), QTime(h, m, s, ms));
}

// Fills only the product's required fields; every other slot is absent and takes its column
// default.
ProductsCompanion sampleProduct(const QString& id, const QString& name) {
    return ProductsCompanion::insert({.id = id,
                                      .name = name,
                                      .costPriceKobo = 100,
                                      .sellingPriceKobo = 150,
                                      .createdAt = at(9, 0, 0),
                                      .updatedAt = at(9, 0, 0)});
}

}  // namespace

TEST(AppDatabaseTest, NewFileHasTheRegistryTablesExactlyAndVersion18) {
    TestStore store;
    // Ordering by rowid lists tables in creation order, which must match both the registry and the
    // golden file line by line.
    const auto tables = store.sync([](Conn& c) {
        return c.query(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    });
    const QStringList golden = readGoldenText(QStringLiteral("create_tables.sql"))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The golden file holds one CREATE TABLE statement per non-empty line, 29 in all.
    ASSERT_EQ(golden.size(), 29);
    ASSERT_EQ(tables.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        const QString name = sqlToText(tables.rows()[i][0]);
        EXPECT_EQ(name, QLatin1String(AppDatabase::registry()[i]->sqlName));
        EXPECT_EQ(createTableSql(*AppDatabase::registry()[i]), golden[i]);
        // SQLite keeps the text without "IF NOT EXISTS " and without the final ";".
        QString stored = golden[i];
        stored.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "),
                       QStringLiteral("CREATE TABLE "));
        stored.chop(1);
        EXPECT_EQ(sqlToText(tables.rows()[i][1]), stored);
    }
    // A newly created file must carry schema version 18.
    EXPECT_EQ(
        store.sync([](Conn& c) { return c.queryInteger(QStringLiteral("PRAGMA user_version")); }),
        18);
}

TEST(AppDatabaseTest, SecondOpenRunsNoSchemaStatement) {
    TempFolder folder;
    {
        // The first open creates the schema; the instance is destroyed at the end of this scope.
        auto db = AppDatabase::inFolder(folder.path());
        await(db->run([](Conn&) {}));
    }
    auto db = AppDatabase::inFolder(folder.path());
    // The schema cookie moves with every DDL; an open that changes nothing leaves it alone.
    const qint64 before = await(
        db->run([](Conn& c) { return c.queryInteger(QStringLiteral("PRAGMA schema_version")); }));
    // A third instance opens while the second is still alive. Its open must leave the schema
    // cookie as it was.
    auto again = AppDatabase::inFolder(folder.path());
    EXPECT_EQ(await(again->run(
                  [](Conn& c) { return c.queryInteger(QStringLiteral("PRAGMA schema_version")); })),
              before);
}

TEST(AppDatabaseTest, InMemoryInstanceListsTheSameRegistryWithoutAFile) {
    auto db = AppDatabase::inMemory();
    EXPECT_EQ(AppDatabase::registry().size(), 29u);
    // An in-memory instance reports NotOpened until it is first used; the registry is static and
    // needs no file.
    EXPECT_EQ(db->state(), AppDatabase::State::NotOpened);
    EXPECT_STREQ(AppDatabase::registry().front()->sqlName, "products");
    EXPECT_STREQ(AppDatabase::registry().back()->sqlName, "cloud_links");
}

TEST(AppDatabaseTest, ValidationRefusesBeforeAnySqlAndNamesTheField) {
    TestStore store;
    ProductsCompanion missing = sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice"));
    missing.name = Slot<QString>::absent();
    try {
        store.sync([missing](Conn& c) { c.insert(missing); });
        FAIL() << "a missing required slot was accepted";
    } catch (const DataError& e) {
        // Validation throws DataError naming the field before any SQL runs, so the table stays
        // empty.
        EXPECT_TRUE(e.message().contains(QStringLiteral("name: is required")))
            << e.message().toStdString();
    }
    EXPECT_EQ(store.sync([](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT count(*) FROM products"));
    }),
              0);
    // A NOT NULL column's slot cannot even hold a null: the change set's types refuse it.
    static_assert(!std::is_constructible_v<Slot<QString>, std::nullopt_t>);
    static_assert(std::is_constructible_v<Slot<std::optional<QString>>, std::nullopt_t>);
}

TEST(AppDatabaseTest, AbsentSlotsTakeDefaultsAndOneSlotUpdatesOneColumn) {
    TestStore store;
    store.sync(
        [](Conn& c) { c.insert(sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice"))); });
    Product p = store.sync([](Conn& c) { return c.getById<Product>(QStringLiteral("p1")); });
    // The absent slots took the column defaults: STANDARD, 0, true, true and a null barcode.
    EXPECT_EQ(p.productType, "STANDARD");
    EXPECT_EQ(p.reorderLevel, 0);
    EXPECT_TRUE(p.isTaxable);
    EXPECT_TRUE(p.isActive);
    EXPECT_FALSE(p.barcode.has_value());

    ProductsCompanion change;
    change.sellingPriceKobo = qint64{175};
    // A change set with one slot updates one row and only that column; every other field must
    // equal the row read before.
    EXPECT_EQ(store.sync([change](Conn& c) { return c.updateById(change, QStringLiteral("p1")); }),
              1);
    Product after = store.sync([](Conn& c) { return c.getById<Product>(QStringLiteral("p1")); });
    Product expected = p;
    expected.sellingPriceKobo = 175;
    EXPECT_EQ(after, expected);

    // An empty change set runs nothing.
    EXPECT_EQ(
        store.sync([](Conn& c) { return c.updateById(ProductsCompanion{}, QStringLiteral("p1")); }),
        0);
}

TEST(AppDatabaseTest, ReadsPrefixedColumnsAndRefusesNullInNotNullColumn) {
    TestStore store;
    store.sync(
        [](Conn& c) { c.insert(sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice"))); });
    const auto rows = store.sync([](Conn& c) {
        QStringList cols;
        for (const ColumnInfo& col : Product::table().columns)
            cols << QStringLiteral("p.\"%1\" AS \"p.%1\"").arg(QLatin1String(col.sqlName));
        return readRows<Product>(
            c.query(
                QStringLiteral("SELECT %1 FROM products p").arg(cols.join(QStringLiteral(", ")))),
            QStringLiteral("p"));
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Rice");

    // Without a prefix the plain column names are read, and a NULL in the NOT NULL name column
    // raises DataError.
    EXPECT_THROW(store.sync([](Conn& c) {
        return readRows<Product>(c.query(QStringLiteral(
            "SELECT id, barcode, NULL AS name, image_path, category_name, reorder_level, "
            "cost_price_kobo, selling_price_kobo, wholesale_price_kobo, product_type, "
            "is_taxable, is_active, created_at, updated_at FROM products")));
    }),
                 DataError);
}

TEST(AppDatabaseTest, DateTimesDropTheirMillisecondsAndReadBackLocal) {
    TestStore store;
    ProductsCompanion p = sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice"));
    p.createdAt = at(12, 30, 45, 678);
    store.sync([p](Conn& c) { c.insert(p); });
    const Product read =
        store.sync([](Conn& c) { return c.getById<Product>(QStringLiteral("p1")); });
    // 12:30:45.678 is stored and read back as 12:30:45.000, in local time.
    EXPECT_EQ(read.createdAt, at(12, 30, 45, 0));
    EXPECT_EQ(read.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_NE(read.createdAt, at(12, 30, 45, 678));
    EXPECT_TRUE(read.toString().contains(QStringLiteral("createdAt: 2026-03-14 12:30:45.000")));
    EXPECT_TRUE(
        read.toString().startsWith(QStringLiteral("Product(id: p1, barcode: null, name: Rice")));
}

TEST(AppDatabaseTest, TextAndJsonFormsListEveryFieldInOrderAndHideSecrets) {
    const Category category{.id = "c1",
                            .name = "Grocery",
                            .code = std::nullopt,
                            .colorHex = "#16A34A",
                            .displayOrder = 2,
                            .isActive = true,
                            .createdAt = at(9, 5, 7),
                            .updatedAt = at(9, 5, 7, 250)};
    EXPECT_EQ(category.toString(),
              "Category(id: c1, name: Grocery, code: null, colorHex: #16A34A, displayOrder: 2, "
              "isActive: true, createdAt: 2026-03-14 09:05:07.000, "
              "updatedAt: 2026-03-14 09:05:07.250)");
    // The JSON form writes dates as milliseconds since the epoch and keeps the 250 ms of
    // updatedAt, while toString prints them as .000 and .250.
    const qint64 ms = at(9, 5, 7).toMSecsSinceEpoch();
    EXPECT_EQ(category.toJson().dump(),
              QStringLiteral(R"({"id":"c1","name":"Grocery","code":null,"colorHex":"#16A34A",)"
                             R"("displayOrder":2,"isActive":true,"createdAt":%1,"updatedAt":%2})")
                  .arg(ms)
                  .arg(ms + 250)
                  .toStdString());

    CategoriesCompanion changes;
    changes.name = QStringLiteral("Bakery");
    changes.colorHex = std::nullopt;
    changes.isActive = false;
    // A companion's text tells an absent slot, Value(null) and a set value apart, and also lists
    // its rowid slot.
    EXPECT_EQ(changes.toString(),
              "CategoriesCompanion(id: Value.absent(), name: Value(Bakery), code: Value.absent(), "
              "colorHex: Value(null), displayOrder: Value.absent(), isActive: Value(false), "
              "createdAt: Value.absent(), updatedAt: Value.absent(), rowid: Value.absent())");

    // The PIN hash and the device token never show, in any form.
    StaffUser staff;
    staff.pinHash =
        QStringLiteral("9af15b336e6a9619928537df30b2e6a2376569fcf9d7e773eccede65606529a0");
    CloudLink link;
    link.deviceToken = QStringLiteral("dtk_5b1f9e27c0d84a6f");
    StaffUsersCompanion staffChanges;
    staffChanges.pinHash = staff.pinHash;
    const CloudLinksCompanion linkChanges =
        CloudLinksCompanion::insert({.apiBaseUrl = "https://api.example.test",
                                     .deviceToken = link.deviceToken,
                                     .hardwareId = "HW-01",
                                     .linkedAt = at(9, 0, 0)});
    const std::pair<QString, QString> secrets[] = {
        {staff.toString(), staff.pinHash},
        {QString::fromStdString(staff.toJson().dump()), staff.pinHash},
        {staffChanges.toString(), staff.pinHash},
        {link.toString(), link.deviceToken},
        {QString::fromStdString(link.toJson().dump()), link.deviceToken},
        {linkChanges.toString(), link.deviceToken},
    };
    // Each of the six forms must leave out its secret and show <redacted> in its place.
    for (const auto& [form, secret] : secrets) {
        EXPECT_FALSE(form.contains(secret)) << form.toStdString();
        EXPECT_TRUE(form.contains(QStringLiteral("<redacted>"))) << form.toStdString();
    }
}

TEST(AppDatabaseTest, OpenFailureIsStickyAndUseAfterCloseIsAStateError) {
    TempFolder folder;
    // A folder standing where the file should be cannot be opened as a database.
    QDir(folder.path()).mkpath(QStringLiteral("quillo.sqlite"));
    auto db = AppDatabase::inFolder(folder.path());
    // Both calls throw, so a failed open is not retried, and the state stays Failed.
    EXPECT_THROW(await(db->run([](Conn&) {})), DatabaseError);
    EXPECT_THROW(await(db->run([](Conn&) {})), DatabaseError);
    EXPECT_EQ(db->state(), AppDatabase::State::Failed);

    TestStore store;
    store.sync([](Conn&) {});
    await(store.db().close());
    // Once closed, the store refuses work with StateError, not DatabaseError.
    EXPECT_THROW(store.sync([](Conn&) {}), StateError);
}

TEST(AppDatabaseTest, RollbackLeavesNothingAndNotifiesNobody) {
    TestStore store;
    QObject context;
    std::vector<qint64> counts;
    auto sub = store.db()
                   .watch<qint64>(
                       reads<Product>(),
                       [](Conn& c) {
                           return c.queryInteger(QStringLiteral("SELECT count(*) FROM products"));
                       })
                   .listen(
                       &context, [&](const qint64& n) { counts.push_back(n); }, failOnError());
    // The first emission, 0, comes from the subscription alone, before any write.
    pumpUntil([&] { return counts.size() == 1; });
    // The second insert reuses id p1 and fails, so the transaction rolls back the first insert too
    // and no emission may follow.
    EXPECT_THROW(await(store.db().transaction([](Conn& c) {
                     c.insert(sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice")));
                     c.insert(sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice again")));
                 })),
                 DatabaseError);
    // A later committed write to another table must not wake the products query either.
    await(store.db().transaction([](Conn& c) {
        c.insert(CategoriesCompanion::insert({.id = QStringLiteral("c1"),
                                              .name = QStringLiteral("Grocery"),
                                              .displayOrder = 1,
                                              .createdAt = at(9, 0, 0),
                                              .updatedAt = at(9, 0, 0)}));
    }));
    await(store.db().transaction(
        [](Conn& c) { c.insert(sampleProduct(QStringLiteral("p2"), QStringLiteral("Beans"))); }));
    pumpUntil([&] { return counts.size() == 2; });
    // One more event pass after the second emission gives any stray third emission the chance to
    // show up in counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(counts, (std::vector<qint64>{0, 1}));
}

// A query that reads a table it does not name would miss that table's writes: debug builds
// fail it at once, even when its statement was first prepared outside any live query.
TEST(AppDatabaseTest, ALiveQueryMayReadOnlyTheTablesItNames) {
#ifdef NDEBUG
    // Release builds skip this test, since only debug builds check what a live query reads.
    GTEST_SKIP() << "checked in debug builds only";
#endif
    TestStore store;
    const QString sql = QStringLiteral(
        "SELECT count(*) FROM products p JOIN stock_movements m ON m.product_id = p.id");
    // Runs the statement once outside any live query, so the check must hold even for a statement
    // already prepared.
    store.sync([&](Conn& c) { c.queryInteger(sql); });
    QObject context;
    std::exception_ptr failure;
    std::optional<qint64> declared;
    auto undeclared =
        store.db()
            .watch<qint64>(reads<Product>(), [sql](Conn& c) { return c.queryInteger(sql); })
            .listen(
                &context, [](const qint64&) { ADD_FAILURE() << "no value"; },
                [&](std::exception_ptr e) { failure = e; });
    auto named = store.db()
                     .watch<qint64>(reads<Product, StockMovement>(),
                                    [sql](Conn& c) { return c.queryInteger(sql); })
                     .listen(
                         &context, [&](const qint64& n) { declared = n; }, failOnError());
    pumpUntil([&] { return failure && declared; });
    try {
        std::rethrow_exception(failure);
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(),
                  "A live query read the table \"stock_movements\", which it does not declare.");
    }
    // The query that declares both tables gets a value, 0, while the other fails with StateError.
    EXPECT_EQ(declared, 0);
}

TEST(AppDatabaseTest, DeletingAHeldOrderWakesItsLinesQuery) {
    TestStore store;
    QObject context;
    int emissions = 0;
    auto sub = store.db()
                   .watch<qint64>(reads<HeldOrderLine>(),
                                  [](Conn& c) {
                                      return c.queryInteger(
                                          QStringLiteral("SELECT count(*) FROM held_order_lines"));
                                  })
                   .listen(
                       &context, [&](const qint64&) { ++emissions; }, failOnError());
    pumpUntil([&] { return emissions == 1; });
    // The watched query reads held_order_lines only, yet the delete from held_orders below must
    // re-run it.
    store.sync([](Conn& c) {
        c.execute(
            QStringLiteral("INSERT INTO held_orders (id, customer_tag, subtotal_kobo, vat_kobo, "
                           "total_kobo, held_at) "
                           "VALUES ('h1', 'Table 1', 0, 0, 0, 0)"));
    });
    store.sync(
        [](Conn& c) { c.execute(QStringLiteral("DELETE FROM held_orders WHERE id = 'h1'")); });
    pumpUntil([&] { return emissions == 2; });
    EXPECT_EQ(emissions, 2);
}

namespace {
// Atomic because the trace callback runs on the connection's thread while the test reads the
// counts on its own.
std::atomic<int> statementsOnUiThread{0};
std::atomic<int> statementsSeen{0};
QThread* uiThread = nullptr;
// Counts every traced statement and those traced on the UI thread. It returns 0, as
// sqlite3_trace_v2 callbacks must.
int traceStatement(unsigned, void*, void*, void*) {
    ++statementsSeen;
    if (QThread::currentThread() == uiThread) ++statementsOnUiThread;
    return 0;
}
}  // namespace

TEST(AppDatabaseTest, NoSqliteCallRunsOnTheUiThread) {
    uiThread = QThread::currentThread();
    TestStore store;
    store.sync(
        [](Conn& c) { sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, traceStatement, nullptr); });
    store.sync(
        [](Conn& c) { c.insert(sampleProduct(QStringLiteral("p1"), QStringLiteral("Rice"))); });
    await(store.db().transaction([](Conn& c) { return c.select<Product>(); }));
    EXPECT_GT(statementsSeen.load(), 0);
    // Statements were traced, and none of them ran on the thread that created the store.
    EXPECT_EQ(statementsOnUiThread.load(), 0);
}

TEST(AppDatabaseTest, ShutdownRunsQueuedJobsAndLeavesSubscriptionsSafe) {
    TempFolder folder;
    auto db = AppDatabase::inFolder(folder.path());
    QObject context;
    std::vector<qint64> counts;
    std::exception_ptr lateError;
    auto watching = db->watch<qint64>(reads<Product>(), [](Conn& c) {
        return c.queryInteger(QStringLiteral("SELECT count(*) FROM products"));
    });
    Subscription live = watching.listen(
        &context, [&](const qint64& n) { counts.push_back(n); }, failOnError());
    pumpUntil([&] { return counts.size() == 1; });

    // Jobs queued behind a slow one are still waiting when the shutdown starts.
    std::atomic<bool> release{false};
    QFuture<void> slow = db->run([&](Conn&) {
        while (!release) std::this_thread::yield();
    });
    std::vector<QFuture<void>> queued;
    for (int i = 1; i <= 3; ++i) {
        queued.push_back(db->transaction([i](Conn& c) {
            c.insert(sampleProduct(QStringLiteral("p%1").arg(i), QStringLiteral("Rice")));
        }));
    }
    release = true;
    db->shutdown();
    for (auto& f : queued) {
        // shutdown returns only after the queued jobs have finished, and none of them failed.
        EXPECT_TRUE(f.isFinished());
        EXPECT_NO_THROW(f.waitForFinished());
    }
    EXPECT_EQ(db->state(), AppDatabase::State::Closed);
    EXPECT_THROW(await(db->run([](Conn&) {})), StateError);
    // A second close on a closed database does not throw.
    EXPECT_NO_THROW(await(db->close()));

    // The AppDatabase is destroyed while the watch description and the subscription outlive it.
    db.reset();
    // Cancelling after the database is gone touches nothing of it; listening again fails.
    live.cancel();
    Subscription late = watching.listen(
        &context, [](const qint64&) {}, [&](std::exception_ptr e) { lateError = e; });
    pumpUntil([&] { return lateError != nullptr; });
    EXPECT_THROW(std::rethrow_exception(lateError), StateError);

    auto reopened = AppDatabase::inFolder(folder.path());
    EXPECT_EQ(await(reopened->run([](Conn& c) {
                  // The reopened file holds three products, so the jobs queued before shutdown
                  // were committed.
                  return c.queryInteger(QStringLiteral("SELECT count(*) FROM products"));
              })),
              3);
}

namespace {
QStringList* capturedLog = nullptr;
// Keeps only messages in the application's own logging category, and only while capturedLog is
// set.
void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (capturedLog && QByteArray(context.category) == "quillo") capturedLog->append(message);
}
}  // namespace

TEST(AppDatabaseTest, AFailingLiveQueryReachesItsListenerAndTheLog) {
    TestStore store;
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    QObject context;
    std::exception_ptr failure;
    Subscription sub =
        store.db()
            .watch<qint64>(
                reads<Product>(),
                [](Conn& c) {
                    return c.queryInteger(QStringLiteral("SELECT count(*) FROM nowhere"));
                })
            .listen(
                &context, [](const qint64&) { ADD_FAILURE() << "no value expected"; },
                [&](std::exception_ptr e) { failure = e; });
    pumpUntil([&] { return failure != nullptr; });
    // The previous handler is restored before the checks, so log output outside this test is
    // unchanged.
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    EXPECT_THROW(std::rethrow_exception(failure), DatabaseError);
    // The failure is logged exactly once, and the log line names the missing table.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("A live query failed:"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("nowhere"))) << log[0].toStdString();
}
