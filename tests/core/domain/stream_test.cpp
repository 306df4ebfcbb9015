#include "core/domain/stream.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <atomic>
#include <thread>

using namespace quillo;

namespace {

// A listener as screens' models are: its subscription is its own member.
class Listener : public QObject {
public:
    explicit Listener(const Stream<int>& stream)
        : subscription_(stream.listen(
              this, [this](const int&) { ++received_; }, [](std::exception_ptr) {})) {}

private:
    int received_ = 0;
    Subscription subscription_;
};

}  // namespace

// A live query reruns on the database's worker while the screen holding its model closes: the
// value must be posted before the model starts dying, or not at all.
TEST(StreamTest, AListenerDestroyedWhileAnotherThreadDeliversIsNeverPostedToAsItDies) {
    Broadcaster<int> values;
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    std::thread producer([&] {
        while (!stop) {
            values.add(1);
            ++added;
        }
    });
    for (int round = 0; round < 2000; ++round) {
        auto* listener = new Listener(values.stream());
        // Let the worker reach it at least once.
        for (const int seen = added; added == seen;) std::this_thread::yield();
        delete listener;
    }
    stop = true;
    producer.join();
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}
