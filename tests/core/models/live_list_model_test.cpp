/*
 * Checks LiveListModel, which holds rows keyed by a key function and, on each setRows, matches new
 * rows to old ones by key so that views get the narrowest signals. Those are dataChanged for
 * changed fields, rowsInserted and rowsRemoved for runs, layoutChanged for a reorder, and
 * modelReset when keys repeat. The tests count these signals with QSignalSpy, check that
 * selections follow their key, replay random edits, follow a Stream through its states, and run
 * PredicateFilterModel over the model.
 */
#include "core/models/live_list_model.h"

#include "core/domain/errors.h"
#include "core/models/predicate_filter_model.h"
#include "support/await.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

// The defaulted equality lets whole row lists be compared against what was set.
struct Item {
    QString id;
    QString name;
    qint64 stock = 0;
    bool operator==(const Item&) const = default;
};

using ItemModel = LiveListModel<Item>;

// Keyed by id, with two columns, Name and Stock, that answer only the display role, so column 1 is
// the last column.
std::unique_ptr<ItemModel> makeModel() {
    return std::make_unique<ItemModel>(
        [](const Item& i) { return i.id; },
        QList<ItemModel::Column>{{QStringLiteral("Name"),
                                  [](const Item& i, int role) {
                                      return role == Qt::DisplayRole ? QVariant(i.name)
                                                                     : QVariant();
                                  }},
                                 {QStringLiteral("Stock"), [](const Item& i, int role) {
                                      return role == Qt::DisplayRole ? QVariant(i.stock)
                                                                     : QVariant();
                                  }}});
}

// Ids are zero-padded to six digits (item 700 is p000700), so each is unique, and each stock
// equals its index.
std::vector<Item> items(int count) {
    std::vector<Item> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back({QStringLiteral("p%1").arg(i, 6, 10, QLatin1Char('0')),
                       QStringLiteral("Product %1").arg(i), i});
    return out;
}

std::vector<Item> shown(const ItemModel& model) {
    return model.rows();
}

// Every signal a view reacts to, counted.
struct Signals {
    explicit Signals(QAbstractItemModel* m)
        : changed(m, &QAbstractItemModel::dataChanged),
          inserted(m, &QAbstractItemModel::rowsInserted),
          removed(m, &QAbstractItemModel::rowsRemoved),
          laidOut(m, &QAbstractItemModel::layoutChanged),
          reset(m, &QAbstractItemModel::modelReset) {}
    QSignalSpy changed, inserted, removed, laidOut, reset;
};

}  // namespace

// Only the stock of row 54321 differs, so exactly one dataChanged is expected, starting at that
// row and ending at its column 1, with no structural signal.
TEST(LiveListModelTest, OneChangedRowOfAHundredThousandIsOneDataChanged) {
    auto model = makeModel();
    model->setRows(items(100'000));
    Signals spy(model.get());
    std::vector<Item> next = items(100'000);
    next[54'321].stock = -3;
    model->setRows(next);

    ASSERT_EQ(spy.changed.count(), 1);
    EXPECT_EQ(spy.changed.first().at(0).toModelIndex().row(), 54'321);
    EXPECT_EQ(spy.changed.first().at(1).toModelIndex().row(), 54'321);
    EXPECT_EQ(spy.changed.first().at(1).toModelIndex().column(), 1);
    EXPECT_EQ(spy.inserted.count() + spy.removed.count() + spy.laidOut.count() + spy.reset.count(),
              0);
    EXPECT_EQ(model->data(model->index(54'321, 1), Qt::DisplayRole).toLongLong(), -3);

    model->setRows(next);
    EXPECT_EQ(spy.changed.count(), 1) << "an identical emission signals nothing";
}

// Two rows go in at 300 and one leaves at 10, so p000700 moves from row 700 to 701 (+2 - 1). The
// selection must follow it, and the two adjacent inserts must arrive as one rowsInserted.
TEST(LiveListModelTest, AnInsertInTheMiddleKeepsTheSelectedKeySelected) {
    auto model = makeModel();
    model->setRows(items(1000));
    QItemSelectionModel selection(model.get());
    selection.setCurrentIndex(model->index(700, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Signals spy(model.get());

    std::vector<Item> next = items(1000);
    next.insert(next.begin() + 300, {Item{"new-a", "New A", 1}, Item{"new-b", "New B", 2}});
    next.erase(next.begin() + 10);
    model->setRows(next);

    EXPECT_EQ(shown(*model), next);
    EXPECT_EQ(spy.inserted.count(), 1) << "one run, one insert";
    EXPECT_EQ(spy.removed.count(), 1);
    EXPECT_EQ(spy.reset.count(), 0);
    EXPECT_EQ(selection.currentIndex().data(ItemModel::KeyRole).toString(), "p000700");
    EXPECT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(model->rowOfKey("p000700"), 701);
    EXPECT_EQ(model->rowOfKey("gone"), -1);
}

// Reversing 50 rows moves row 3 to row 46 (49 - 3) in one layoutChanged. The renamed first row,
// key p000049, adds one dataChanged, and the current column stays 1.
TEST(LiveListModelTest, AReorderIsOneLayoutChangeThatCarriesTheSelection) {
    auto model = makeModel();
    model->setRows(items(50));
    QItemSelectionModel selection(model.get());
    selection.setCurrentIndex(model->index(3, 1), QItemSelectionModel::ClearAndSelect);
    Signals spy(model.get());

    std::vector<Item> next = items(50);
    std::reverse(next.begin(), next.end());
    next[0].name = QStringLiteral("Renamed");
    model->setRows(next);

    EXPECT_EQ(shown(*model), next);
    EXPECT_EQ(spy.laidOut.count(), 1);
    EXPECT_EQ(spy.changed.count(), 1);
    EXPECT_EQ(spy.reset.count() + spy.inserted.count() + spy.removed.count(), 0);
    EXPECT_EQ(selection.currentIndex().row(), 46);
    EXPECT_EQ(selection.currentIndex().column(), 1);
}

// The fixed seed makes every run the same. Each round makes 0 to 5 edits (insert, erase, stock
// bump or swap), and the model must end exactly as set while QAbstractItemModelTester checks its
// consistency.
TEST(LiveListModelTest, RandomEmissionsAlwaysEndAsEmittedWithAConsistentModel) {
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QRandomGenerator random(18);
    std::vector<Item> current;
    int fresh = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<Item> next = current;
        const int edits = int(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            const int kind = int(random.bounded(4));
            // An empty list always takes the insert branch, since the other branches need an
            // existing row.
            if (kind == 0 || next.empty()) {
                const auto at = next.begin() + random.bounded(int(next.size()) + 1);
                // Fresh ids come from a counter that only grows and use a different prefix from
                // items(), so keys never repeat.
                next.insert(at, Item{QStringLiteral("n%1").arg(fresh++), "New", 0});
            } else if (kind == 1) {
                next.erase(next.begin() + random.bounded(int(next.size())));
            } else if (kind == 2) {
                next[std::size_t(random.bounded(int(next.size())))].stock += 1;
            } else {
                // Both picks may land on the same row, which leaves the list unchanged.
                std::swap(next[std::size_t(random.bounded(int(next.size())))],
                          next[std::size_t(random.bounded(int(next.size())))]);
            }
        }
        model->setRows(next);
        ASSERT_EQ(shown(*model), next) << "round " << round;
        current = next;
    }
}

// With key a given twice, exactly one modelReset is expected, and the rows are shown as given.
TEST(LiveListModelTest, TwoRowsWithOneKeyResetTheList) {
    auto model = makeModel();
    model->setRows(items(3));
    Signals spy(model.get());
    std::vector<Item> twice = {Item{"a", "A", 1}, Item{"a", "A again", 2}};
    model->setRows(twice);
    EXPECT_EQ(spy.reset.count(), 1);
    EXPECT_EQ(shown(*model), twice);
}

// listen starts in Loading, turns Ready once rows arrive, and turns Failed with failureText set
// when the stream fails.
TEST(LiveListModelTest, FollowsItsStreamFromLoadingToReadyOrFailed) {
    Broadcaster<std::vector<Item>> live;
    auto model = makeModel();
    QSignalSpy states(model.get(), &KeyedListModel::stateChanged);
    model->listen(live.stream());
    EXPECT_EQ(model->state(), KeyedListModel::State::Loading);
    live.add(items(2));
    pumpUntil([&] { return model->rowCount() == 2; });
    EXPECT_EQ(model->state(), KeyedListModel::State::Ready);

    // A failing query shows its text in staff words, without its kind.
    Stream<std::vector<Item>> failing([](std::shared_ptr<StreamSink<std::vector<Item>>> sink) {
        // This stream fails as soon as it is subscribed.
        sink->fail(std::make_exception_ptr(StateError(QStringLiteral("database is closed"))));
        return Subscription();
    });
    model->listen(failing);
    pumpUntil([&] { return model->state() == KeyedListModel::State::Failed; });
    // Only the message is expected, with no error-kind prefix.
    EXPECT_EQ(model->failureText(), "database is closed");

    // Emissions after the model has gone are dropped.
    model->listen(live.stream());
    model.reset();
    live.add(items(5));
    // processEvents gives any queued emission its chance to run after the model is destroyed.
    QCoreApplication::processEvents();
}

// rowPredicate turns an item predicate into a row filter; stock >= 90 keeps items 90 to 99. After
// setRows, row 5 (stock 500) must be let in and row 95 (stock 0) dropped, so the count stays 10
// but the first key becomes p000005. An empty predicate lets every row through.
TEST(PredicateFilterModelTest, ShowsAcceptedRowsAndRetestsAChangedOne) {
    auto model = makeModel();
    model->setRows(items(100));
    PredicateFilterModel filter;
    filter.setSourceModel(model.get());
    EXPECT_EQ(filter.rowCount(), 100);

    filter.setPredicate(model->rowPredicate([](const Item& i) { return i.stock >= 90; }));
    EXPECT_EQ(filter.rowCount(), 10);
    EXPECT_EQ(filter.index(0, 0).data(ItemModel::KeyRole).toString(), "p000090");

    std::vector<Item> next = items(100);
    next[5].stock = 500;
    next[95].stock = 0;
    model->setRows(next);
    EXPECT_EQ(filter.rowCount(), 10);
    EXPECT_EQ(filter.index(0, 0).data(ItemModel::KeyRole).toString(), "p000005");

    filter.setPredicate({});
    EXPECT_EQ(filter.rowCount(), 100);
}
