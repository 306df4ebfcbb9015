#pragma once

#include "core/platform/url_opener.h"

#include <qcoro/qcorofuture.h>
#include <QFuture>
#include <QStringList>

#include <optional>

namespace quillo::test {

// Records every target instead of handing it to the desktop, and answers with a set outcome,
// after the held future finishes when one is set.
class FakeUrlOpener final : public UrlOpener {
public:
    explicit FakeUrlOpener(Outcome outcome = {}) : outcome(std::move(outcome)) {}
    QCoro::Task<Outcome> open(QString target) override {
        opened << target;
        if (holdUntil) {
            QFuture<void> held = *holdUntil;
            co_await held;
        }
        co_return Outcome(outcome);
    }
    Outcome outcome;
    std::optional<QFuture<void>> holdUntil;
    QStringList opened;
};

}  // namespace quillo::test
