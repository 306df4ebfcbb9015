/*
 * Each test gets a new fixture with a TestStore, a StaffRepository built over that store's
 * database, a shared FakeClock and a SequenceIdGenerator whose ids start with "staff-". The
 * helpers read the database directly through store_.sync, so tests check what was stored and not
 * only what the repository returned. manager() seeds the default accounts before it looks up the
 * manager row.
 */
#pragma once

#include "features/auth/application/staff_repository.h"
#include "features/auth/domain/staff_role.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quillo::test {

// A real store with the staff repository over it, a clock that moves only when told and
// predictable ids.
class StaffFixture : public ::testing::Test {
protected:
    // A default-constructed DefaultStaffPins seeds the 9536 and 7381 PINs that the sign-in tests
    // use. ConfiguredPinsTest passes its own pair instead.
    explicit StaffFixture(DefaultStaffPins pins = {})
        : repo_(store_.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("staff-")),
                clock_, std::move(pins)) {}

    StaffUser byUsername(const QString& username) {
        return store_.sync([username](Conn& c) {
            return c.single<StaffUser>(QStringLiteral("WHERE \"username\" = ?"), {username});
        });
    }
    StaffUser manager() {
        await(repo_.ensureDefaultStaff());
        return byUsername(QStringLiteral("manager"));
    }
    std::vector<StaffAccessEvent> events(const QString& action) {
        return store_.sync([action](Conn& c) {
            // Ordering by rowid keeps events in insertion order, so back() is the newest event.
            return c.select<StaffAccessEvent>(QStringLiteral("WHERE \"action\" = ? ORDER BY rowid"),
                                              {action});
        });
    }
    qint64 countRows(const char* table) {
        // Table names cannot be bound as SQL parameters, so the name is quoted into the statement
        // text. Callers pass literal names such as "staff_users".
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table));
        return store_.sync([sql](Conn& c) { return c.queryInteger(sql); });
    }
    // Both tables exactly as stored.
    std::pair<std::vector<StaffUser>, std::vector<StaffAccessEvent>> tables() {
        return store_.sync([](Conn& c) {
            // Rowid order makes two snapshots comparable with ==, as the before-and-after check in
            // OwnPinChangeRules needs.
            return std::make_pair(c.select<StaffUser>(QStringLiteral("ORDER BY rowid")),
                                  c.select<StaffAccessEvent>(QStringLiteral("ORDER BY rowid")));
        });
    }
    static QString golden(const QString& name) {
        QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/auth/") + name);
        // If the file is missing, the test fails here, and readAll still returns an empty string,
        // so the caller's comparison fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    TestStore store_;
    // The repository holds this same clock, and its time moves only when a test calls advanceMs or
    // set.
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 1, 15), QTime(9, 30), QTimeZone::utc()));
    // Members initialise in declaration order, and repo_ uses store_ and clock_. Both must stay
    // declared above it.
    StaffRepository repo_;
};

}  // namespace quillo::test
