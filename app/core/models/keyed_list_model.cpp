/*
 * Keeps the load state shared by live lists, emitting stateChanged only when the state or its text
 * changes.
 */
#include "core/models/keyed_list_model.h"

#include <QLoggingCategory>

namespace quillo {

Q_LOGGING_CATEGORY(lcLiveList, "quillo.livelist")

void KeyedListModel::setState(State state, const QString& failureText) {
    if (state_ == state && failureText_ == failureText) return;
    state_ = state;
    failureText_ = failureText;
    emit stateChanged();
}

}  // namespace quillo
