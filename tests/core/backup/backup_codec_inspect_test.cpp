#include "core/backup/backup_codec.h"
#include "core/backup/stored_zip.h"

#include "backup_fixture.h"
#include "support/temp_folder.h"

#include <zlib.h>
#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace quillo;
using namespace quillo::test;

namespace {

using Json = nlohmann::ordered_json;

// One archive entry with every header field the reader looks at open to change.
struct RawEntry {
    QString name;
    QByteArray data;
    std::optional<QString> localName{};
    quint16 method = 0;
    quint16 flags = 0x0800;
    quint32 attributes = 0644u << 16;
    std::optional<quint32> crc{};
    std::optional<quint32> compressedSize{};
    std::optional<quint32> uncompressedSize{};
    bool badLocalSignature = false;
};

void put16(QByteArray& out, quint32 v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A ZIP archive laid out by hand, field by field, as the PKWARE note describes it.
QByteArray rawZip(const std::vector<RawEntry>& entries) {
    QByteArray out, central;
    for (const RawEntry& e : entries) {
        const quint32 crc = e.crc.value_or(
            static_cast<quint32>(::crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()),
                                         static_cast<uInt>(e.data.size()))));
        const quint32 compressed = e.compressedSize.value_or(static_cast<quint32>(e.data.size()));
        const quint32 uncompressed =
            e.uncompressedSize.value_or(static_cast<quint32>(e.data.size()));
        const QByteArray name = e.name.toUtf8();
        const QByteArray localName = e.localName.value_or(e.name).toUtf8();
        const auto offset = static_cast<quint32>(out.size());
        put32(out, e.badLocalSignature ? 0x04034b51 : 0x04034b50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x5C21);
        put32(out, crc);
        put32(out, compressed);
        put32(out, uncompressed);
        put16(out, static_cast<quint32>(localName.size()));
        put16(out, 0);
        out.append(localName).append(e.data);
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, e.flags);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x5C21);
        put32(central, crc);
        put32(central, compressed);
        put32(central, uncompressed);
        put16(central, static_cast<quint32>(name.size()));
        put32(central, 0);  // extra and comment lengths
        put32(central, 0);  // disk and internal attributes
        put32(central, e.attributes);
        put32(central, offset);
        central.append(name);
    }
    const auto centralOffset = static_cast<quint32>(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, static_cast<quint32>(entries.size()));
    put16(out, static_cast<quint32>(entries.size()));
    put32(out, static_cast<quint32>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

class InspectTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString snapshot = folder_.file(QStringLiteral("snapshot.sqlite"));
        createStoreFile(snapshot);
        picture_ = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p');
        writeFile(folder_.file(QStringLiteral("front.png")), picture_);
        writeFile(folder_.file(QStringLiteral("store_settings_config.json")),
                  R"({"storeName":"Base"})");
        insertProduct(RawDatabase(snapshot).conn(), QStringLiteral("p1"),
                      folder_.file(QStringLiteral("front.png")));
        archive_ =
            BackupCodec::packSnapshot(snapshot, folder_.path(), kConfigReader,
                                      QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
        for (const auto& e : StoredZip::readDirectory(archive_))
            base_.push_back({.name = e.name, .data = StoredZip::extract(archive_, e)});
    }

    TempFolder folder_;
    QByteArray picture_;
    QByteArray archive_;
    std::vector<RawEntry> base_;  // picture, configuration, database, manifest
};

QString inspect(const QByteArray& bytes) {
    return failureOf([&] { BackupCodec::inspectBytes(bytes, kConfigReader); });
}

// The manifest rewritten by `edit`, its files facts made true again for the entries before it.
void rewriteManifest(std::vector<RawEntry>& entries, const std::function<void(Json&)>& edit = {}) {
    Json manifest = Json::parse(entries.back().data.toStdString());
    Json files = Json::object();
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        files[entries[i].name.toStdString()] = {
            {"size", entries[i].data.size()}, {"sha256", sha256Of(entries[i].data).toStdString()}};
    manifest["files"] = files;
    if (edit) edit(manifest);
    const std::string text = manifest.dump();
    entries.back().data = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

TEST_F(InspectTest, TheUntouchedArchiveIsAccepted) {
    EXPECT_EQ(inspect(rawZip(base_)), QString());
}

TEST_F(InspectTest, HandMadeArchivesAreRefusedWithTheirOwnMessage) {
    const QString unsafe = QStringLiteral(
        "FormatException: Backup contains unsupported, duplicate or unsafe entries.");
    const QString invalid = QStringLiteral(
        "FormatException: The selected file is not a valid, complete QUILLO backup.");
    const QString overlapping = QStringLiteral(
        "FormatException: Backup entry data lies outside the file or overlaps another entry.");
    using Edit = std::function<void(std::vector<RawEntry>&)>;
    struct Case {
        const char* what;
        Edit edit;
        QString failure;
    };
    const QString upperHex =
        QStringLiteral("images/") + sha256Of(picture_).toUpper() + QStringLiteral(".png");
    const Case cases[] = {
        {"no entries", [](auto& e) { e.clear(); },
         QStringLiteral("FormatException: Invalid number of backup entries.")},
        {"too many entries",
         [](auto& e) {
             e.insert(e.begin(), 10'000, RawEntry{.name = QStringLiteral("x"), .data = {}});
         },
         QStringLiteral("FormatException: Invalid number of backup entries.")},
        {"deflated", [](auto& e) { e[0].method = 8; }, unsafe},
        {"encrypted", [](auto& e) { e[1].flags |= 0x0001; }, unsafe},
        {"strongly encrypted", [](auto& e) { e[1].flags |= 0x0040; }, unsafe},
        {"directory",
         [](auto& e) {
             e.insert(e.begin(),
                      RawEntry{.name = "images/", .data = {}, .attributes = 040755u << 16});
         },
         unsafe},
        {"symbolic link", [](auto& e) { e[1].attributes = 0120777u << 16; }, unsafe},
        {"duplicate", [](auto& e) { e.insert(e.begin() + 2, e[2]); }, unsafe},
        {"unexpected name",
         [](auto& e) { e.insert(e.begin(), RawEntry{.name = "notes.txt", .data = "hi"}); }, unsafe},
        {"upper-case hex", [&](auto& e) { e[0].name = upperHex; }, unsafe},
        {"path escaping the folder",
         [](auto& e) { e[1].name = QStringLiteral("../store_settings_config.json"); }, unsafe},
        {"unequal sizes",
         [](auto& e) { e[1].uncompressedSize = static_cast<quint32>(e[1].data.size() + 1); },
         QStringLiteral("FormatException: Invalid backup entry size.")},
        {"oversized manifest", [](auto& e) { e.back().data = QByteArray(1'048'577, ' '); },
         QStringLiteral("FormatException: A backup picture or manifest is too large.")},
        {"oversized picture", [](auto& e) { e[0].data = QByteArray(8'388'609, 'p'); },
         QStringLiteral("FormatException: A backup picture or manifest is too large.")},
        {"directory attribute", [](auto& e) { e[2].attributes |= 0x10; },
         QStringLiteral("FormatException: Backup links/directories are not allowed.")},
        {"flipped byte",
         [](auto& e) {
             e[2].crc = static_cast<quint32>(
                 ::crc32(0, reinterpret_cast<const Bytef*>(e[2].data.constData()),
                         static_cast<uInt>(e[2].data.size())));
             e[2].data[100] = static_cast<char>(e[2].data[100] ^ 0x01);
         },
         QStringLiteral("FormatException: Backup entry quillo.sqlite failed its CRC-32 check.")},
        {"flipped byte, CRC fixed",
         [](auto& e) { e[2].data[100] = static_cast<char>(e[2].data[100] ^ 0x01); },
         QStringLiteral("FormatException: Backup checksum verification failed.")},
        {"database version as format number",
         [](auto& e) { rewriteManifest(e, [](Json& m) { m["schemaVersion"] = 18; }); },
         QStringLiteral("FormatException: This backup format or database version is not supported "
                        "by this app.")},
        {"foreign format", [](auto& e) { rewriteManifest(e, [](Json& m) { m.erase("format"); }); },
         QStringLiteral("FormatException: This backup format or database version is not supported "
                        "by this app.")},
        {"files not listed",
         [](auto& e) {
             rewriteManifest(e, [](Json& m) { m["files"].erase("store_settings_config.json"); });
         },
         QStringLiteral("FormatException: Backup files do not match its manifest.")},
        {"no database",
         [](auto& e) {
             e.erase(e.begin() + 2);
             rewriteManifest(e);
         },
         QStringLiteral("FormatException: Backup files do not match its manifest.")},
        {"listed under another name",
         [](auto& e) {
             rewriteManifest(e, [](Json& m) {
                 m["files"]["other.json"] = m["files"]["store_settings_config.json"];
                 m["files"].erase("store_settings_config.json");
             });
         },
         invalid},
        {"files member not an object",
         [](auto& e) {
             rewriteManifest(e, [](Json& m) { m["files"]["store_settings_config.json"] = "x"; });
         },
         QStringLiteral("FormatException: Backup checksum verification failed.")},
        {"local name differs",
         [](auto& e) { e[1].localName = QStringLiteral("store_settings_config.jsoN"); },
         QStringLiteral(
             "FormatException: Backup entry names differ between the local header and the central "
             "directory.")},
        {"bad local signature", [](auto& e) { e[1].badLocalSignature = true; },
         QStringLiteral("FormatException: Backup entry has a bad local header signature.")},
        {"overlapping data",
         [](auto& e) {
             e[0].compressedSize = e[0].uncompressedSize =
                 static_cast<quint32>(e[0].data.size() + 40);
         },
         overlapping},
        {"data outside the file",
         [](auto& e) {
             e.back().compressedSize = e.back().uncompressedSize =
                 static_cast<quint32>(e.back().data.size() + 4000);
         },
         overlapping},
        {"ZIP64 sizes", [](auto& e) { e[1].compressedSize = e[1].uncompressedSize = 0xFFFFFFFF; },
         QStringLiteral(
             "FormatException: Backup archive spans several disks or needs ZIP64 records.")},
        {"wrong JSON type",
         [](auto& e) { rewriteManifest(e, [](Json& m) { m["storeName"] = 7; }); }, invalid},
        {"counts not an object",
         [](auto& e) { rewriteManifest(e, [](Json& m) { m["counts"] = 3; }); }, invalid},
        {"manifest not an object", [](auto& e) { e.back().data = "[1]"; }, invalid},
        {"no manifest", [](auto& e) { e.pop_back(); }, invalid},
        {"configuration rejected",
         [](auto& e) {
             e[1].data = "[]";
             rewriteManifest(e);
         },
         invalid},
        {"database SQLite cannot open",
         [](auto& e) {
             e[2].data = QByteArray(4096, 'q');
             rewriteManifest(e);
         },
         invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RawEntry> entries = base_;
        c.edit(entries);
        EXPECT_EQ(inspect(rawZip(entries)), c.failure);
    }

    EXPECT_EQ(inspect(QByteArray()), QStringLiteral("FormatException: Invalid backup size."));
    EXPECT_EQ(
        inspect(QByteArray("PK not really")),
        QStringLiteral("FormatException: Backup archive has no end-of-central-directory record."));
    std::vector<RawEntry> malformed = base_;
    malformed.back().data = "{\"format\":";
    EXPECT_TRUE(inspect(rawZip(malformed))
                    .startsWith(QStringLiteral("FormatException: [json.exception.parse_error")));
}

// Writers with a finer clock add microseconds; the instant is read to the millisecond.
TEST_F(InspectTest, CreatedAtIsReadWithOrWithoutMicroseconds) {
    for (const char* createdAt : {"2026-05-06T07:08:09.010Z", "2026-05-06T07:08:09.010500Z"}) {
        SCOPED_TRACE(createdAt);
        std::vector<RawEntry> entries = base_;
        rewriteManifest(entries, [&](Json& m) { m["createdAt"] = createdAt; });
        const BackupSummary summary =
            BackupCodec::inspectBytes(rawZip(entries), kConfigReader).summary;
        EXPECT_EQ(summary.createdAt.toMSecsSinceEpoch(),
                  QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10), Qt::UTC).toMSecsSinceEpoch());
    }
}

// The central directory's time of an entry is outside every entry's data and hash.
TEST_F(InspectTest, AByteOutsideTheEntriesChangesOnlyTheDigest) {
    const VerifiedBackup original = BackupCodec::inspectBytes(archive_, kConfigReader);
    QByteArray changed = archive_;
    const qsizetype end = changed.size() - 22;
    const auto centralOffset =
        static_cast<qsizetype>(qFromLittleEndian<quint32>(changed.constData() + end + 16));
    changed[centralOffset + 12] = static_cast<char>(changed[centralOffset + 12] ^ 0x01);
    const VerifiedBackup verified = BackupCodec::inspectBytes(changed, kConfigReader);
    EXPECT_EQ(verified.files, original.files);
    EXPECT_EQ(verified.manifest, original.manifest);
    EXPECT_NE(verified.summary.digest, original.summary.digest);
    EXPECT_EQ(verified.summary.digest, sha256Of(changed));
    BackupSummary same = verified.summary;
    same.digest = original.summary.digest;
    EXPECT_EQ(same, original.summary);
}

TEST_F(InspectTest, TheValidationFolderIsAlwaysRemoved) {
    TempFolder temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    std::vector<RawEntry> broken = base_;
    broken[2].data = QByteArray(4096, 'q');
    rewriteManifest(broken);
    EXPECT_EQ(inspect(archive_), QString());
    EXPECT_FALSE(inspect(rawZip(broken)).isEmpty());
    qputenv("TMPDIR", previous);
    EXPECT_TRUE(QDir(temp.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

TEST_F(InspectTest, InspectFileTakesOnlyARegularFileWithinTheLimit) {
    const QString file = folder_.file(QStringLiteral("a.vornbackup"));
    writeFile(file, archive_);
    QFile::link(file, folder_.file(QStringLiteral("link.vornbackup")));
    QFile huge(folder_.file(QStringLiteral("huge.vornbackup")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(BackupCodec::kMaxArchiveBytes + 1));
    huge.close();
    const QString refusal = QStringLiteral(
        "FormatException: Choose a regular QUILLO backup file no larger than 512 MB.");
    for (const char* name : {"link.vornbackup", "huge.vornbackup", "missing.vornbackup", "."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf([&] {
                      BackupCodec::inspectFile(folder_.file(QString::fromLatin1(name)),
                                               kConfigReader);
                  }),
                  refusal);
    }
    EXPECT_EQ(BackupCodec::inspectFile(file, kConfigReader).summary.digest, sha256Of(archive_));
}

}  // namespace
