#pragma once

#include "core/domain/stream.h"

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace quillo::test {

// Pumps the event loop until done() holds; fails the test instead of hanging when it never does.
template <typename Done>
void pumpUntil(Done done, int timeoutMs = 15000) {
    QElapsedTimer watchdog;
    watchdog.start();
    while (!done()) {
        if (watchdog.elapsed() > timeoutMs)
            throw std::runtime_error("watchdog: the operation did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs what the event loop holds now, and what that posts in turn, a few rounds deep. A fixture
// calls it after shutting its store down and before its repositories go: a job that finished
// before the shutdown resumes its coroutine through a posted event, which must not reach a
// destroyed repository.
inline void drainPostedEvents() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Runs a future to completion and returns its value, rethrowing its failure.
template <typename T>
T await(QFuture<T> future, int timeoutMs = 15000) {
    pumpUntil([&] { return future.isFinished(); }, timeoutMs);
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();  // rethrows a stored failure
    } else {
        return future.result();
    }
}

namespace detail {
template <typename T>
struct TaskOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, TaskOutcome<T>* out) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = true;
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
}  // namespace detail

// Runs a coroutine to completion under a watchdog, rethrowing its failure.
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 15000) {
    detail::TaskOutcome<T> outcome;
    auto driver = detail::drive<T>(std::move(task), &outcome);
    pumpUntil([&] { return outcome.done; }, timeoutMs);
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

// The first value a stream emits once listened to (a live query's initial result).
template <typename T>
T awaitFirst(Stream<T> stream, int timeoutMs = 15000) {
    QObject context;
    std::optional<T> value;
    std::exception_ptr error;
    Subscription sub = stream.listen(
        &context,
        [&](const T& v) {
            if (!value) value = v;
        },
        [&](std::exception_ptr e) { error = e; });
    pumpUntil([&] { return value.has_value() || error; }, timeoutMs);
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

}  // namespace quillo::test
