#pragma once

#include "core/widgets/list_state_view.h"
#include "support/await.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>

namespace quillo::test {

// The list state a list is shown in: the nearest one around it. A list without one fails the
// test.
inline ListStateView* listStateOf(const QWidget* list) {
    for (QWidget* up = list ? list->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* state = qobject_cast<ListStateView*>(up)) return state;
    ADD_FAILURE() << "the list is shown in no list state";
    return nullptr;
}

// Waits until the list has come and shows `rows` rows: its empty state for none, the list
// itself otherwise. A list still loading, or one that failed, holds no rows either, so a count
// alone would pass on it; a list that never comes fails the test by the watchdog.
inline void waitForShownRows(const QAbstractItemView* list, int rows) {
    const ListStateView* state = listStateOf(list);
    const ListStateView::Showing wanted =
        rows == 0 ? ListStateView::Showing::Empty : ListStateView::Showing::List;
    pumpUntil(
        [&] { return state && state->showing() == wanted && list->model()->rowCount() == rows; });
}

}  // namespace quillo::test
