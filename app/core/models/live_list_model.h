#pragma once

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/stream.h"
#include "core/models/keyed_list_model.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>

#include <algorithm>
#include <concepts>
#include <functional>
#include <vector>

namespace quillo {

Q_DECLARE_LOGGING_CATEGORY(lcLiveList)

// A list or table fed by a live query. Each emission is compared with the rows shown, by key:
// rows that went are removed, new rows inserted, a changed order is one layout change, and a row
// whose value changed gets dataChanged; nothing is reset, so selections, the current row and the
// scroll position survive a refresh. An emission with the same keys in the same order (the usual
// case: one row edited) costs one pass and one dataChanged per run of changed rows.
template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel final : public KeyedListModel {
public:
    struct Column {
        QString title;
        // The cell for a role (Qt::DisplayRole, Qt::TextAlignmentRole…); an empty QVariant else.
        std::function<QVariant(const Row&, int role)> data;
    };

    LiveListModel(std::function<QString(const Row&)> key, QList<Column> columns,
                  QObject* parent = nullptr)
        : KeyedListModel(parent), key_(std::move(key)), columns_(std::move(columns)) {}

    // Shows what the stream emits from now on; an error shows the failed state and goes to the
    // log. Listening again replaces the previous stream.
    void listen(const Stream<std::vector<Row>>& stream) {
        setState(State::Loading);
        subscription_ = stream.listen(
            this, [this](const std::vector<Row>& rows) { setRows(rows); },
            [this](std::exception_ptr error) { fail(error); });
    }
    // The same for a stream of another read-only list of rows (one with begin and end).
    template <typename Rows>
    requires(!std::same_as<Rows, std::vector<Row>>) void listen(const Stream<Rows>& stream) {
        setState(State::Loading);
        subscription_ = stream.listen(
            this, [this](const Rows& rows) { setRows(std::vector<Row>(rows.begin(), rows.end())); },
            [this](std::exception_ptr error) { fail(error); });
    }
    void stopListening() { subscription_.cancel(); }

    void setRows(std::vector<Row> rows) {
        if (sameKeys(rows))
            replaceInPlace(std::move(rows));
        else
            merge(std::move(rows));
        setState(State::Ready);
    }

    const std::vector<Row>& rows() const { return rows_; }
    const Row& rowAt(int row) const { return rows_.at(std::size_t(row)); }
    // The row showing the key, or -1.
    int rowOfKey(const QString& key) const {
        if (indexDirty_) {
            index_.clear();
            index_.reserve(qsizetype(rows_.size()));
            for (int i = 0; i < int(rows_.size()); ++i)
                index_.insert(key_(rows_[std::size_t(i)]), i);
            indexDirty_ = false;
        }
        return index_.value(key, -1);
    }
    // A predicate over row numbers for PredicateFilterModel, from one over rows.
    std::function<bool(int)> rowPredicate(std::function<bool(const Row&)> accepts) const {
        return [this, accepts = std::move(accepts)](int row) { return accepts(rowAt(row)); };
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows_.size())) return {};
        const Row& row = rows_[std::size_t(index.row())];
        if (role == KeyRole) return key_(row);
        return columns_.at(index.column()).data(row, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columns_.size())
            return columns_.at(section).title;
        return {};
    }

private:
    bool sameKeys(const std::vector<Row>& next) const {
        if (next.size() != rows_.size()) return false;
        for (std::size_t i = 0; i < next.size(); ++i)
            if (key_(next[i]) != key_(rows_[i])) return false;
        return true;
    }

    void replaceInPlace(std::vector<Row> next) {
        QList<std::pair<int, int>> changed;
        for (int i = 0; i < int(next.size()); ++i) {
            if (next[std::size_t(i)] == rows_[std::size_t(i)]) continue;
            if (!changed.isEmpty() && changed.last().second == i - 1)
                changed.last().second = i;
            else
                changed.append({i, i});
        }
        rows_ = std::move(next);
        for (const auto& [first, last] : changed) emitChanged(first, last);
    }

    void merge(std::vector<Row> next) {
        QHash<QString, int> position;
        position.reserve(qsizetype(next.size()));
        for (int i = 0; i < int(next.size()); ++i) {
            if (position.contains(key_(next[std::size_t(i)]))) return reset(std::move(next));
            position.insert(key_(next[std::size_t(i)]), i);
        }
        indexDirty_ = true;
        removeGone(position);
        reorderKept(position);
        insertNew(std::move(next));
    }

    // Rows whose key the emission no longer holds, in runs, from the end.
    void removeGone(const QHash<QString, int>& position) {
        int last = int(rows_.size()) - 1;
        while (last >= 0) {
            if (position.contains(key_(rows_[std::size_t(last)]))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !position.contains(key_(rows_[std::size_t(first - 1)]))) --first;
            beginRemoveRows({}, first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
    }

    // The rows kept, in the emission's order: one layout change that carries persistent indexes
    // (selections, the current row) to their rows' new places.
    void reorderKept(const QHash<QString, int>& position) {
        std::vector<int> target(rows_.size());
        bool inOrder = true;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            target[i] = position.value(key_(rows_[i]));
            if (i > 0 && target[i] < target[i - 1]) inOrder = false;
        }
        if (inOrder) return;
        emit layoutAboutToBeChanged();
        std::vector<int> order(rows_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return target[a] < target[b]; });
        std::vector<int> newRowOf(rows_.size());
        std::vector<Row> sorted;
        sorted.reserve(rows_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            newRowOf[std::size_t(order[i])] = int(i);
            sorted.push_back(std::move(rows_[std::size_t(order[i])]));
        }
        rows_ = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after << createIndex(newRowOf[std::size_t(index.row())], index.column());
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    // The kept rows now follow the emission's order; what is missing between them is new.
    void insertNew(std::vector<Row> next) {
        std::size_t at = 0;
        int changedFirst = -1;
        int changedLast = -1;
        auto flushChanged = [&] {
            if (changedFirst >= 0) emitChanged(changedFirst, changedLast);
            changedFirst = changedLast = -1;
        };
        for (std::size_t i = 0; i < next.size();) {
            if (at < rows_.size() && key_(rows_[at]) == key_(next[i])) {
                if (!(rows_[at] == next[i])) {
                    rows_[at] = std::move(next[i]);
                    if (changedLast != int(at) - 1) flushChanged();
                    if (changedFirst < 0) changedFirst = int(at);
                    changedLast = int(at);
                }
                ++at;
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < next.size() && (at >= rows_.size() || key_(rows_[at]) != key_(next[end])))
                ++end;
            flushChanged();
            beginInsertRows({}, int(at), int(at + (end - i)) - 1);
            rows_.insert(rows_.begin() + std::ptrdiff_t(at),
                         std::make_move_iterator(next.begin() + std::ptrdiff_t(i)),
                         std::make_move_iterator(next.begin() + std::ptrdiff_t(end)));
            endInsertRows();
            at += end - i;
            i = end;
        }
        flushChanged();
    }

    // Two rows with one key: nothing can be kept by key, so the list starts again.
    void reset(std::vector<Row> next) {
        qCWarning(lcLiveList) << "a live list emitted two rows with one key; the list was reset";
        beginResetModel();
        rows_ = std::move(next);
        indexDirty_ = true;
        endResetModel();
    }

    void emitChanged(int first, int last) {
        emit dataChanged(index(first, 0), index(last, int(columns_.size()) - 1));
    }

    void fail(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            qCWarning(lcLiveList) << "live list query failed:" << e.what();
            setState(State::Failed, staffTextOf(e));
        }
    }

    std::function<QString(const Row&)> key_;
    QList<Column> columns_;
    std::vector<Row> rows_;
    mutable QHash<QString, int> index_;
    mutable bool indexDirty_ = true;
    Subscription subscription_;
};

}  // namespace quillo
