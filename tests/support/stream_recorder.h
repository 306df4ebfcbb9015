#pragma once

#include "core/domain/stream.h"
#include "support/await.h"

#include <QObject>

#include <exception>
#include <vector>

namespace quillo::test {

// Listens to a stream for as long as it lives and keeps every value delivered, in order.
template <typename T>
class StreamRecorder {
public:
    explicit StreamRecorder(const Stream<T>& stream)
        : subscription_(stream.listen(
              &context_, [this](const T& v) { values.push_back(v); },
              [this](std::exception_ptr e) { error_ = e; })) {}

    // The n-th value (from 1), pumping the event loop until it has arrived; a failure of the
    // stream is raised here.
    const T& waitFor(std::size_t n) {
        pumpUntil([&] { return values.size() >= n || error_; });
        if (error_) std::rethrow_exception(error_);
        return values[n - 1];
    }

    std::vector<T> values;

private:
    QObject context_;
    std::exception_ptr error_;
    Subscription subscription_;
};

}  // namespace quillo::test
