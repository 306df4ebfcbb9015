#pragma once

#include <functional>
#include <vector>

namespace quillo {

// The process-wide signal that somebody just touched the till. It has no state of its own:
// notify() calls every listener, synchronously, in the order they were added. Pointer moves
// arrive at a high rate, so a listener must be cheap.
class UserActivity {
public:
    using Listener = std::function<void()>;
    using ListenerId = unsigned long long;

    UserActivity() = default;
    UserActivity(const UserActivity&) = delete;
    UserActivity& operator=(const UserActivity&) = delete;

    ListenerId addListener(Listener listener);
    // Removing an unknown or already removed id does nothing.
    void removeListener(ListenerId id);
    void notify();

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace quillo
