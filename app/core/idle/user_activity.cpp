#include "core/idle/user_activity.h"

#include <algorithm>

namespace quillo {

UserActivity::ListenerId UserActivity::addListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

void UserActivity::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void UserActivity::notify() {
    // A listener may add or remove listeners while it runs: walk a snapshot of the ids and skip
    // the ones removed meanwhile.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const Entry& e : listeners_) ids.push_back(e.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) continue;
        Listener call = it->listener;
        call();
    }
}

}  // namespace quillo
