#include "core/sync/http_sync_client.h"

#include "core/app_version/app_version.h"
#include "core/domain/errors.h"
#include "core/sync/json_depth.h"

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace quillo {

struct HttpSyncClient::Exchange {
    // Refused: the answer was larger or nested deeper than the client reads.
    enum class Kind { Answered, SocketError, TimedOut, ProtocolError, Refused };
    Kind kind = Kind::Answered;
    int status = 0;
    // The answer's body as a JSON object; an empty one when it is not an object.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The network library's description of a transport failure.
    QString error;
};

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Failures of the connection itself, as opposed to an HTTP status the service answered with.
bool isSocketError(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::UnknownProxyError:
            return true;
        default:
            return false;
    }
}

bool isProtocolError(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::ProtocolFailure;
}

// The body as strict UTF-8 and then JSON; anything but an object counts as an empty object.
nlohmann::ordered_json bodyObject(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) throw FormatError(QStringLiteral("The cloud's answer is not UTF-8."));
    auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return nlohmann::ordered_json::object();
    return json;
}

bool succeeded(int status, const nlohmann::ordered_json& body) {
    const auto flag = body.find("success");
    return status == 200 && flag != body.end() && flag->is_boolean() && flag->get<bool>();
}

// A text value, or none when the key is absent or null; another kind is refused.
std::optional<QString> optionalText(const nlohmann::ordered_json& body, const char* key) {
    const auto value = body.find(key);
    if (value == body.end() || value->is_null()) return std::nullopt;
    if (!value->is_string())
        throw FormatError(QStringLiteral("The cloud's %1 is not a text.").arg(QLatin1String(key)));
    return QString::fromStdString(value->get<std::string>());
}

struct Refusal {
    QString message;
    std::optional<QString> code;
};

Refusal refusalOf(int status, const nlohmann::ordered_json& body) {
    Refusal refusal;
    const auto message = body.find("message");
    if (message != body.end() && message->is_string() && !message->get<std::string>().empty())
        refusal.message = QString::fromStdString(message->get<std::string>());
    else
        refusal.message = QStringLiteral("Cloud responded with HTTP %1.").arg(status);
    refusal.code = optionalText(body, "code");
    return refusal;
}

// Fills a push or pull result for a transport failure or a refusal; false when the service
// answered with success and the caller reads the body. (The exchange type is a template
// parameter because it is private to the client.)
template <typename Answer, typename Result>
bool settleFailure(const Answer& exchange, const QString& timedOutText, Result& result) {
    switch (exchange.kind) {
        case Answer::Kind::SocketError:
            result.message = QStringLiteral("Network unreachable: ") + exchange.error;
            result.offline = true;
            return true;
        case Answer::Kind::TimedOut:
            result.message = timedOutText;
            result.offline = true;
            return true;
        case Answer::Kind::ProtocolError:
            result.message = QStringLiteral("Connection failed: ") + exchange.error;
            result.offline = true;
            return true;
        case Answer::Kind::Refused:
            result.message = exchange.error;
            return true;
        case Answer::Kind::Answered:
            break;
    }
    if (succeeded(exchange.status, exchange.body)) return false;
    Refusal refusal = refusalOf(exchange.status, exchange.body);
    result.message = refusal.message;
    result.code = refusal.code;
    return true;
}

QString jsonText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

HttpSyncClient::HttpSyncClient(Settings settings)
    : settings_(std::move(settings)), manager_(std::make_unique<QNetworkAccessManager>()) {
    // A redirect would carry the bearer token to another address: it is taken as a refusal.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

std::unique_ptr<HttpSyncClient> HttpSyncClient::forLink(const CloudLink& link) {
    return std::make_unique<HttpSyncClient>(Settings{
        .baseUrl = link.apiBaseUrl,
        .deviceToken = link.deviceToken,
        .hardwareId = link.hardwareId,
        .appVersion = AppVersion::current(),
    });
}

HttpSyncClient::~HttpSyncClient() = default;

QUrl HttpSyncClient::pullUrl(const std::optional<QString>& since) const {
    QByteArray address = settings_.baseUrl.toUtf8() + "/sync/pull";
    if (since) {
        // A form query value: blanks become "+", every other reserved character is escaped.
        QByteArray value = since->toUtf8().toPercentEncoding(" ");
        value.replace(' ', '+');
        address += "?since=" + value;
    }
    return QUrl::fromEncoded(address);
}

QCoro::Task<SyncPushResult> HttpSyncClient::pushBatch(SyncBatchRequest request) {
    const QByteArray body = QByteArray::fromStdString(request.toJson().dump());
    const QUrl url(settings_.baseUrl + QStringLiteral("/sync/push"));
    auto sending = send("POST", url, body);
    const Exchange exchange = co_await sending;

    SyncPushResult result;
    if (settleFailure(exchange, QStringLiteral("Sync request timed out."), result))
        co_return result;
    result.success = true;
    if (const auto ids = exchange.body.find("acknowledgedIds");
        ids != exchange.body.end() && ids->is_array()) {
        for (const auto& id : *ids) result.acknowledgedIds << jsonText(id);
    }
    co_return result;
}

QCoro::Task<SyncPullResult> HttpSyncClient::pullDownstreamUpdates(std::optional<QString> since) {
    auto sending = send("GET", pullUrl(since), {});
    const Exchange exchange = co_await sending;

    SyncPullResult result;
    if (settleFailure(exchange, QStringLiteral("Pull request timed out."), result))
        co_return result;
    result.success = true;
    if (const auto updates = exchange.body.find("productUpdates");
        updates != exchange.body.end() && updates->is_array()) {
        for (const auto& update : *updates)
            if (update.is_object())
                result.productUpdates.push_back(ProductPriceUpdate::fromJson(update));
    }
    result.nextSince = optionalText(exchange.body, "nextSince");
    result.latestAppVersion = optionalText(exchange.body, "latestAppVersion");
    result.downloadUrl = optionalText(exchange.body, "downloadUrl");
    const auto more = exchange.body.find("hasMore");
    result.hasMore = more != exchange.body.end() && more->is_boolean() && more->get<bool>();
    co_return result;
}

QCoro::Task<HttpSyncClient::Exchange> HttpSyncClient::send(QByteArray method, QUrl url,
                                                           QByteArray body) const {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("authorization", "Bearer " + settings_.deviceToken.toUtf8());
    request.setRawHeader("X-Device-Hardware-Id", settings_.hardwareId.toUtf8());
    if (settings_.appVersion) request.setRawHeader("X-App-Version", settings_.appVersion->toUtf8());
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json; charset=utf-8"));

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        method == "POST" ? manager_->post(request, body) : manager_->get(request));
    QNetworkReply* raw = reply.get();

    // Each phase (connecting and sending, waiting for the answer's head, reading the body) has
    // its own bound. The flag is set before the abort, so the cancelled transfer reads as a
    // time-out and not as any other failure.
    auto timedOut = std::make_shared<bool>(false);
    QTimer phase;
    phase.setSingleShot(true);
    phase.setInterval(settings_.phaseTimeout);
    QObject::connect(&phase, &QTimer::timeout, raw, [raw, timedOut] {
        *timedOut = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::requestSent, &phase, [&phase] { phase.start(); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &phase, [&phase] { phase.start(); });
    phase.start();
    // Bytes are counted as they arrive, and a declared length is believed when it is too much.
    // The reply's own buffer is bounded, so the network thread waits for us to take each piece:
    // unbounded, a fast peer can pile up hundreds of MiB before the reply says a byte is ready.
    raw->setReadBufferSize(kReadPieceBytes);
    auto tooLarge = std::make_shared<bool>(false);
    auto answer = std::make_shared<QByteArray>();
    auto take = [raw, tooLarge, answer] {
        if (*tooLarge) return;
        const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
        if (answer->size() + raw->bytesAvailable() <= kMaxAnswerBytes &&
            (!declared.isValid() || declared.toLongLong() <= kMaxAnswerBytes)) {
            answer->append(raw->readAll());
            return;
        }
        *tooLarge = true;
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, take);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);

    if (!raw->isFinished()) {
        auto finished = qCoro(raw, &QNetworkReply::finished);
        co_await finished;
    }
    phase.stop();
    take();

    Exchange exchange;
    const QNetworkReply::NetworkError error = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*tooLarge) {
        exchange.kind = Exchange::Kind::Refused;
        exchange.error =
            QStringLiteral("The cloud's answer is larger than the till reads (%1 MiB).")
                .arg(kMaxAnswerBytes >> 20);
    } else if (isSocketError(error)) {
        exchange.kind = Exchange::Kind::SocketError;
        exchange.error = raw->errorString();
    } else if (*timedOut || error == QNetworkReply::TimeoutError) {
        exchange.kind = Exchange::Kind::TimedOut;
    } else if (status.isValid()) {
        if (!jsonNestedWithin(*answer, kMaxAnswerNesting)) {
            exchange.kind = Exchange::Kind::Refused;
            exchange.error =
                QStringLiteral("The cloud's answer is nested deeper than the till reads.");
            co_return exchange;
        }
        exchange.status = status.toInt();
        exchange.body = bodyObject(*answer);
    } else if (isProtocolError(error)) {
        exchange.kind = Exchange::Kind::ProtocolError;
        exchange.error = raw->errorString();
    } else {
        throw StateError(QStringLiteral("The cloud request failed: ") + raw->errorString());
    }
    co_return exchange;
}

}  // namespace quillo
