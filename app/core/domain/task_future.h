#pragma once

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>

namespace quillo {

namespace detail {

template <typename T>
QCoro::Task<> settleFuture(std::shared_ptr<QPromise<T>> promise, QCoro::Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            T value = co_await task;
            promise->addResult(std::move(value));
        }
    } catch (...) {
        promise->setException(std::current_exception());
    }
    promise->finish();
}

}  // namespace detail

// The one bridge from a coroutine to a future: the coroutine runs on by itself and the future
// carries its value or its failure. For an API that hands out futures while its steps are
// coroutines.
template <typename T>
QFuture<T> taskToFuture(QCoro::Task<T> task) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    detail::settleFuture<T>(promise, std::move(task));
    return future;
}

}  // namespace quillo
