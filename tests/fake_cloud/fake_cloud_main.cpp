// fake_cloud: the cloud service's stand-in as a program, for trying the till by hand.
//
//   fake_cloud [--port N] [--script replies.jsonl] [--record requests.jsonl]
//
// Listens on 127.0.0.1 only and prints the port it took. Each line of the script is one reply,
// used in order: {"mode": "respond" | "hang" | "hang-in-body" | "close" | "invalid-utf8" |
// "not-json" | "redirect", "status": 200, "body": {...} or "text"}; after the last line every
// request gets {"success": true}. Every request is appended to the record file as one JSON line
// (method, path and query, headers in order, body).

#include "fake_cloud/fake_cloud_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using quillo::test::FakeCloudServer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("script"), QStringLiteral("Replies, one JSON line each."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("record"), QStringLiteral("Where requests are appended."),
                      QStringLiteral("file")});
    parser.process(app);

    FakeCloudServer server;
    if (parser.isSet(QStringLiteral("script"))) {
        QFile script(parser.value(QStringLiteral("script")));
        if (!script.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fake_cloud: cannot read the script\n");
            return 2;
        }
        while (!script.atEnd()) {
            const QByteArray line = script.readLine().trimmed();
            if (line.isEmpty()) continue;
            try {
                server.enqueue(FakeCloudServer::Reply::fromJson(
                    nlohmann::ordered_json::parse(line.toStdString())));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "fake_cloud: bad script line: %s\n", error.what());
                return 2;
            }
        }
    }

    QFile record;
    if (parser.isSet(QStringLiteral("record"))) {
        record.setFileName(parser.value(QStringLiteral("record")));
        if (!record.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "fake_cloud: cannot write the record\n");
            return 2;
        }
    }
    QObject::connect(&server, &FakeCloudServer::requestRecorded, &app,
                     [&record](const QByteArray& line) {
                         if (!record.isOpen()) return;
                         record.write(line + '\n');
                         record.flush();
                     });

    if (!server.listen(static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "fake_cloud: cannot listen\n");
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    return app.exec();
}
