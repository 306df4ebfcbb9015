#pragma once

#include "core/database/app_database.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillo::test {

// A real store file in a throwaway folder.
class TestStore {
public:
    TestStore() : db_(AppDatabase::inFolder(folder_.path())) {}
    AppDatabase& db() { return *db_; }
    QString folder() const { return folder_.path(); }
    QString file() const { return folder_.file(QStringLiteral("quillo.sqlite")); }

    // Runs fn(Conn&) on the worker and waits for it.
    template <typename F>
    auto sync(F fn) {
        return await(db_->run(std::move(fn)));
    }

private:
    TempFolder folder_;
    std::unique_ptr<AppDatabase> db_;
};

// References are not enforced by the store, yet a backup refuses a file with a dangling id:
// repository tests that write end with this.
inline void expectNoDanglingReferences(AppDatabase& db) {
    const QueryResult result =
        await(db.run([](Conn& c) { return c.query(QStringLiteral("PRAGMA foreign_key_check")); }));
    QStringList problems;
    for (const auto& row : result.rows()) {
        QStringList cells;
        for (const auto& v : row) cells << sqlToText(v);
        problems << cells.join(QLatin1Char('|'));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Every row of every table, in registry order, as text: a refused write can be shown to have
// changed nothing at all.
inline QStringList everyRow(AppDatabase& db) {
    return await(db.run([](Conn& c) {
        QStringList out;
        for (const TableInfo* table : AppDatabase::registry()) {
            const QueryResult rows = c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid")
                                                 .arg(QLatin1String(table->sqlName)));
            for (const auto& row : rows.rows()) {
                QStringList cells;
                for (const SqlValue& v : row) cells << (sqlIsNull(v) ? "NULL" : sqlToText(v));
                out << QLatin1String(table->sqlName) + QStringLiteral(": ") + cells.join('|');
            }
        }
        return out;
    }));
}

}  // namespace quillo::test
