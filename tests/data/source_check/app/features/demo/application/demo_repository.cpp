// Planted examples for the source check's own test: each reported line is one the check must
// find; everything else here must pass.
#include "features/demo/application/demo_repository.h"

#include "features/demo/presentation/demo_screen.h"

QCoro::Task<int> DemoRepository::count() {
    co_await db_.run([](Conn& c) { return c.changes(); });
    co_await enforceAccess();
    co_await qCoro(process_).waitForFinished();
    co_await [] { return ready(); }();
    co_await
        later(1);
    // co_await inComment();
    const char* text = "co_await inString()";
    QFuture<int> counting = db_.run([](Conn& c) { return c.changes(); });
    const int n = co_await counting;
    QCoro::Task<bool> waiting = nextEvent();
    if (!co_await waiting && n > 0) co_return n;
    co_await std::move(counting);
    co_await self->pending_;
    co_return cache_;
}

QCoro::Task<Config> DemoRepository::load() {
    co_return this->config;
}

QCoro::Task<Config> DemoRepository::copy() {
    co_return Config(config_);
}
