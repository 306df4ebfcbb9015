#include "core/platform/network_http_getter.h"

#include "core/domain/errors.h"

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quillo {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Errors of the connection or the transfer itself, as opposed to an HTTP status that Qt also
// reports as an error but whose answer arrived whole.
bool brokeTheTransfer(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolFailure ||
           error == QNetworkReply::UnknownContentError;
}

}  // namespace

NetworkHttpGetter::NetworkHttpGetter() : manager_(std::make_unique<QNetworkAccessManager>()) {}

NetworkHttpGetter::~NetworkHttpGetter() = default;

QCoro::Task<HttpGetResponse> NetworkHttpGetter::get(QUrl url, HttpGetLimits limits) {
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(limits.transferTimeout.count()));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager_->get(request));

    // Both the announced and the received length count, so a body without a length header is
    // cut off as soon as it passes the limit rather than filling memory first.
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 maxBytes = limits.maxBodyBytes;
    QNetworkReply* raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [raw, tooLarge, maxBytes](qint64 received, qint64 total) {
                         if (*tooLarge || (received <= maxBytes && total <= maxBytes)) return;
                         *tooLarge = true;
                         raw->abort();
                     });

    if (!raw->isFinished()) {
        auto finishing = qCoro(raw, &QNetworkReply::finished);
        co_await finishing;
    }

    if (*tooLarge)
        throw StateError(QStringLiteral("The download from %1 is larger than %2 bytes.")
                             .arg(url.toDisplayString(), QString::number(maxBytes)));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || brokeTheTransfer(raw->error()))
        throw StateError(QStringLiteral("The download from %1 failed: %2")
                             .arg(url.toDisplayString(), raw->errorString()));
    HttpGetResponse response{status.toInt(), raw->readAll()};
    if (response.body.size() > maxBytes)
        throw StateError(QStringLiteral("The download from %1 is larger than %2 bytes.")
                             .arg(url.toDisplayString(), QString::number(maxBytes)));
    co_return response;
}

}  // namespace quillo
