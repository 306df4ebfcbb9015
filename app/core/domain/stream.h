#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillo {

// Ends a listening when cancelled or destroyed. Movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }
    void cancel() {
        if (cancel_) std::exchange(cancel_, {})();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// One listener's end of a stream: values are handed to the thread of `context` and dropped once
// the listening is cancelled or the context is gone.
template <typename T>
class StreamSink {
public:
    StreamSink(QObject* context, std::function<void(const T&)> onData,
               std::function<void(std::exception_ptr)> onError)
        : context_(context), onData_(std::move(onData)), onError_(std::move(onError)) {}

    // Producers call these on their own thread (a live query's rerun on the database worker).
    void deliver(T value) {
        auto self = weakSelf_.lock();
        std::lock_guard lock(posting_);
        if (!self || cancelled_ || context_.isNull()) return;
        QMetaObject::invokeMethod(
            context_.data(),
            [self, v = std::move(value)] {
                if (!self->cancelled_ && self->onData_) self->onData_(v);
            },
            Qt::QueuedConnection);
    }
    void fail(std::exception_ptr error) {
        auto self = weakSelf_.lock();
        std::lock_guard lock(posting_);
        if (!self || cancelled_ || context_.isNull()) return;
        QMetaObject::invokeMethod(
            context_.data(),
            [self, error] {
                if (!self->cancelled_ && self->onError_) self->onError_(error);
            },
            Qt::QueuedConnection);
    }
    // Waits for a value being handed over right now: a context that cancels before it is
    // destroyed (its subscription is a member) is then never posted to while it dies.
    void cancel() {
        std::lock_guard lock(posting_);
        cancelled_ = true;
    }
    bool cancelled() const { return cancelled_; }

    static std::shared_ptr<StreamSink> make(QObject* context, std::function<void(const T&)> onData,
                                            std::function<void(std::exception_ptr)> onError) {
        auto sink = std::make_shared<StreamSink>(context, std::move(onData), std::move(onError));
        sink->weakSelf_ = sink;
        return sink;
    }

private:
    QPointer<QObject> context_;
    std::function<void(const T&)> onData_;
    std::function<void(std::exception_ptr)> onError_;
    std::atomic<bool> cancelled_{false};
    // Held while a value is checked and posted, and while cancelling.
    std::mutex posting_;
    std::weak_ptr<StreamSink> weakSelf_;
};

// A stream of values that starts producing when listened to (live queries, change broadcasts).
template <typename T>
class Stream {
public:
    using Start = std::function<Subscription(std::shared_ptr<StreamSink<T>>)>;
    Stream() = default;
    explicit Stream(Start start) : start_(std::move(start)) {}

    // onData and onError run on context's thread; keep the returned Subscription as long as values
    // are wanted. Every listener handles failure: a screen shows its error state.
    [[nodiscard]] Subscription listen(QObject* context, std::function<void(const T&)> onData,
                                      std::function<void(std::exception_ptr)> onError) const {
        Q_ASSERT_X(onError, "Stream::listen", "a listener must handle the stream's failure");
        auto sink = StreamSink<T>::make(context, std::move(onData), std::move(onError));
        return start_(sink);
    }
    // Starts this stream into a listener's existing end, for streams built over other streams.
    [[nodiscard]] Subscription listenWith(std::shared_ptr<StreamSink<T>> sink) const {
        return start_(std::move(sink));
    }

private:
    Start start_;
};

// Sends each added value to everyone listening at that moment; nothing is replayed.
template <typename T>
class Broadcaster {
public:
    Stream<T> stream() {
        auto state = state_;
        return Stream<T>([state](std::shared_ptr<StreamSink<T>> sink) {
            {
                std::lock_guard lock(state->mutex);
                state->sinks.push_back(sink);
            }
            std::weak_ptr<StreamSink<T>> weak = sink;
            return Subscription([state, weak] {
                std::lock_guard lock(state->mutex);
                auto s = weak.lock();
                if (s) s->cancel();
                std::erase_if(state->sinks,
                              [&](const auto& x) { return x == s || x->cancelled(); });
            });
        });
    }
    void add(const T& value) {
        std::vector<std::shared_ptr<StreamSink<T>>> sinks;
        {
            std::lock_guard lock(state_->mutex);
            sinks = state_->sinks;
        }
        for (auto& s : sinks) s->deliver(value);
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::shared_ptr<StreamSink<T>>> sinks;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace quillo
