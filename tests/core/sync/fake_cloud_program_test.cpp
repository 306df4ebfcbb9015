/*
 * Runs the fake cloud as a separate program and drives it with HttpSyncClient. The program is
 * given a file of JSON replies, one per line, and a file to record requests in. It prints its port
 * as its first line of output. The second pull still succeeds once the single scripted reply is
 * used up. Each request is recorded as one JSON line holding its method, target, body and headers.
 */
#include "core/sync/http_sync_client.h"
#include "support/await.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace quillo;
using namespace quillo::test;

TEST(FakeCloudProgram, AnswersFromItsScriptAndRecordsEveryRequest) {
    TempFolder folder;
    const QString script = folder.file(QStringLiteral("replies.jsonl"));
    const QString record = folder.file(QStringLiteral("requests.jsonl"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"status": 401, "body": {"message": "Device unknown", "code": "NO_DEVICE"}})"
                   "\n");
    }
    QProcess program;
    program.start(QStringLiteral(QUILLO_FAKE_CLOUD_PATH), {"--script", script, "--record", record});
    ASSERT_TRUE(program.waitForStarted());
    // Waits until the port line can be read or the program has ended. A program that failed to
    // start therefore cannot hang the test, and the 0 it yields fails the check below.
    pumpUntil([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; });
    const quint16 port = static_cast<quint16>(program.readLine().trimmed().toUInt());
    ASSERT_NE(port, 0);

    HttpSyncClient client({.baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port),
                           .deviceToken = "t",
                           .hardwareId = "HW-1",
                           .appVersion = std::nullopt});
    // The scripted 401's message and code come through in the result.
    const SyncPullResult refused = await(client.pullDownstreamUpdates(QStringLiteral("c 1")));
    EXPECT_EQ(refused.message, "Device unknown");
    EXPECT_EQ(refused.code, "NO_DEVICE");
    const SyncPullResult next = await(client.pullDownstreamUpdates(std::nullopt));
    EXPECT_TRUE(next.success);
    program.kill();
    program.waitForFinished();

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const auto first = nlohmann::ordered_json::parse(lines[0].toStdString());
    EXPECT_EQ(first["method"], "GET");
    // The cursor "c 1" travels as a form value, so its space becomes "+".
    EXPECT_EQ(first["target"], "/api/v1/sync/pull?since=c+1");
    EXPECT_EQ(first["body"], "");
    EXPECT_NE(std::find(first["headers"].begin(), first["headers"].end(),
                        nlohmann::ordered_json::array({"X-Device-Hardware-Id", "HW-1"})),
              first["headers"].end());
    // Without a cursor the pull address has no query part at all.
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[1].toStdString())["target"], "/api/v1/sync/pull");
}
