#pragma once

#include "core/database/app_database.h"
#include "support/await.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace quillo::test {

// Records the text of every statement the store runs between start() and stop(), as prepared
// (parameters unexpanded), across as many jobs as the code under test posts meanwhile.
class StatementLog {
public:
    explicit StatementLog(AppDatabase& db) : db_(db) {}

    void start() {
        auto state = state_;
        await(db_.run([state](Conn& c) {
            sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, &StatementLog::onStatement,
                             state.get());
        }));
    }
    QStringList stop() {
        await(db_.run([](Conn& c) { sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr); }));
        std::lock_guard lock(state_->mutex);
        return state_->statements;
    }

private:
    struct State {
        std::mutex mutex;
        QStringList statements;
    };
    static int onStatement(unsigned, void* context, void*, void* sql) {
        auto* state = static_cast<State*>(context);
        std::lock_guard lock(state->mutex);
        state->statements << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }

    AppDatabase& db_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The detail column of EXPLAIN QUERY PLAN, one text per step, parameters left unbound.
inline QStringList queryPlan(Conn& c, const QString& sql) {
    QStringList details;
    const QueryResult plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    const int detail = plan.columnIndex(QStringLiteral("detail"));
    for (const auto& row : plan.rows()) details << sqlToText(row[static_cast<std::size_t>(detail)]);
    return details;
}

// The steps of a plan that read `table`, under its own name or under an alias the SQL gives it.
inline QStringList readsOf(const QStringList& plan, const QString& sql, const QString& table) {
    QStringList names{table};
    const QRegularExpression alias(
        QStringLiteral("\\b%1\\s+(?:AS\\s+)?(\\w+)").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (name.compare(QStringLiteral("WHERE"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("GROUP"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("ON"), Qt::CaseInsensitive) != 0)
            names << name;
    }
    QStringList reads;
    for (const QString& step : plan) {
        for (const QString& name : names) {
            const QRegularExpression subject(
                QStringLiteral("^(SCAN|SEARCH) %1( |$)").arg(QRegularExpression::escape(name)));
            if (subject.match(step).hasMatch()) {
                reads << step;
                break;
            }
        }
    }
    return reads;
}

// A step that reads all of the table's own rows: a scan without an index, or a search through
// an automatic index, which SQLite builds from a full scan at every run.
inline bool isWholeTableScan(const QString& step) {
    return (step.startsWith(QStringLiteral("SCAN ")) && !step.contains(QStringLiteral("INDEX"))) ||
           step.contains(QStringLiteral("AUTOMATIC"));
}

}  // namespace quillo::test
