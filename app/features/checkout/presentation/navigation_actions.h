#pragma once

#include <functional>

namespace quillo {

// What the selling screen's keys, shortcut bar and header buttons open or start. The shell fills
// it, so each place runs the same thing and none of them reaches the shell itself.
struct NavigationActions {
    std::function<void()> openStoreHub = {};
    // Opens the store hub when it is closed, closes it when it is open.
    std::function<void()> toggleStoreHub = {};
    std::function<void()> openCustomers = {};
    std::function<void()> openSalesHistory = {};
    std::function<void()> openReturns = {};
    std::function<void()> openSyncMonitor = {};
    std::function<void()> holdCurrentCart = {};
    std::function<void()> completeSale = {};
    std::function<void()> reprintLastReceipt = {};
};

}  // namespace quillo
