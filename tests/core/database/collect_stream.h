#pragma once

#include "core/domain/stream.h"
#include "support/await.h"

#include <QCoreApplication>
#include <QObject>

#include <exception>
#include <vector>

namespace quillo::test {

// Listens to a stream for the length of a test and keeps every value it delivers.
template <typename T>
class CollectStream {
public:
    explicit CollectStream(const Stream<T>& stream)
        : subscription_(stream.listen(
              &context_, [this](const T& v) { values_.push_back(v); },
              [this](std::exception_ptr e) { error_ = e; })) {}

    // Waits for the n-th value, then lets anything already queued arrive too, so that a test
    // can assert that no further value came.
    const std::vector<T>& waitFor(std::size_t n) {
        pumpUntil([&] { return values_.size() >= n || error_; });
        if (error_) std::rethrow_exception(error_);
        QCoreApplication::processEvents();
        return values_;
    }
    const std::vector<T>& values() const { return values_; }
    const T& last() const { return values_.back(); }

private:
    QObject context_;
    std::vector<T> values_;
    std::exception_ptr error_;
    Subscription subscription_;
};

}  // namespace quillo::test
