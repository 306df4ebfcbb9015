#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QUrl>

#include <chrono>

namespace quillo {

// Limits of one download: a body longer than maxBodyBytes is abandoned as soon as it is seen,
// and a transfer that receives nothing for transferTimeout (connecting included) gives up.
struct HttpGetLimits {
    qint64 maxBodyBytes = 0;
    std::chrono::milliseconds transferTimeout{0};
};

// An answer that arrived whole: any HTTP status, with its body.
struct HttpGetResponse {
    int status = 0;
    QByteArray body;
};

// Plain GET downloads. Behind an interface so that nothing but the till's own client reaches the
// network and tests answer from memory.
class HttpGetter {
public:
    virtual ~HttpGetter() = default;
    // Fails when no HTTP answer arrives whole within the limits (no connection, time-out, a body
    // over the size limit, a broken transfer).
    virtual QCoro::Task<HttpGetResponse> get(QUrl url, HttpGetLimits limits) = 0;
};

}  // namespace quillo
