#pragma once

#include "core/domain/id_generator.h"

namespace quillo::test {

// Predictable ids for golden outputs: prefix + zero-padded counter. Not thread-safe: give it only
// to a repository that serialises its calls (the checkout) or calls it on one thread.
class SequenceIdGenerator final : public IdGenerator {
public:
    explicit SequenceIdGenerator(QString prefix = QStringLiteral("id-"))
        : prefix_(std::move(prefix)) {}
    QString next() override {
        return prefix_ + QStringLiteral("%1").arg(++count_, 4, 10, QLatin1Char('0'));
    }

private:
    QString prefix_;
    int count_ = 0;
};

}  // namespace quillo::test
