#pragma once

#include "core/domain/errors.h"
#include "core/platform/http_getter.h"

#include <QHash>

#include <vector>

namespace quillo::test {

// Answers from memory: a known address gets its canned response, any other fails as an
// unreachable host would. Every request is recorded with its limits.
class FakeHttpGetter final : public HttpGetter {
public:
    QCoro::Task<HttpGetResponse> get(QUrl url, HttpGetLimits limits) override {
        requests.push_back({url, limits});
        const auto found = answers.constFind(url.toString());
        if (found == answers.constEnd())
            throw StateError(QStringLiteral("Host not found: ") + url.host());
        co_return HttpGetResponse(*found);
    }

    struct Request {
        QUrl url;
        HttpGetLimits limits;
    };
    QHash<QString, HttpGetResponse> answers;
    std::vector<Request> requests;
};

}  // namespace quillo::test
