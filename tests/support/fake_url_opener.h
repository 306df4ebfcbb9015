#pragma once

#include "core/platform/url_opener.h"

#include <QStringList>

namespace quillo::test {

// Records every target instead of handing it to the desktop, and answers with a set outcome.
class FakeUrlOpener final : public UrlOpener {
public:
    explicit FakeUrlOpener(Outcome outcome = {}) : outcome(std::move(outcome)) {}
    QCoro::Task<Outcome> open(QString target) override {
        opened << target;
        co_return Outcome(outcome);
    }
    Outcome outcome;
    QStringList opened;
};

}  // namespace quillo::test
