#pragma once

#include "core/platform/http_getter.h"

#include <memory>

class QNetworkAccessManager;

namespace quillo {

// The till's HTTP client for plain downloads. Lives on the thread that calls it.
class NetworkHttpGetter final : public HttpGetter {
public:
    NetworkHttpGetter();
    ~NetworkHttpGetter() override;
    NetworkHttpGetter(const NetworkHttpGetter&) = delete;
    NetworkHttpGetter& operator=(const NetworkHttpGetter&) = delete;

    QCoro::Task<HttpGetResponse> get(QUrl url, HttpGetLimits limits) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace quillo
