#pragma once

#include "core/database/rows.h"
#include "core/sync/sync_client.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quillo {

// The cloud client of one sync run, made from the link row and dropped after the run. Lives on
// the thread that calls it.
class HttpSyncClient final : public SyncClient {
public:
    static constexpr std::chrono::milliseconds kPhaseTimeout{10'000};
    // A push answer acknowledges at most 50 ids and a pull page carries a few hundred product
    // updates: tens of kilobytes. An answer past this is not read on.
    static constexpr qint64 kMaxAnswerBytes = qint64(4) << 20;
    // The most the network thread reads ahead of us.
    static constexpr qint64 kReadPieceBytes = qint64(256) << 10;
    // Objects and arrays within objects and arrays: an answer needs three or four levels.
    static constexpr int kMaxAnswerNesting = 16;

    struct Settings {
        // Ends without "/": the link row's normalised address.
        QString baseUrl;
        QString deviceToken;
        QString hardwareId;
        // None leaves the version header out.
        std::optional<QString> appVersion;
        // Bounds each of connecting and sending, waiting for the answer's head, and reading
        // its body.
        std::chrono::milliseconds phaseTimeout = kPhaseTimeout;
    };

    explicit HttpSyncClient(Settings settings);
    // The client of a run over `link`, with the installed program version.
    static std::unique_ptr<HttpSyncClient> forLink(const CloudLink& link);
    ~HttpSyncClient() override;
    HttpSyncClient(const HttpSyncClient&) = delete;
    HttpSyncClient& operator=(const HttpSyncClient&) = delete;

    QCoro::Task<SyncPushResult> pushBatch(SyncBatchRequest request) override;
    QCoro::Task<SyncPullResult> pullDownstreamUpdates(std::optional<QString> since) override;

    // The pull address: no query without a cursor, else `since` as a form-encoded value.
    QUrl pullUrl(const std::optional<QString>& since) const;

private:
    struct Exchange;
    QCoro::Task<Exchange> send(QByteArray method, QUrl url, QByteArray body) const;

    Settings settings_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace quillo
