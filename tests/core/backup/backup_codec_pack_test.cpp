#include "core/backup/backup_codec.h"
#include "core/backup/stored_zip.h"

#include "backup_fixture.h"
#include "support/temp_folder.h"

#include <zip.h>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

using Json = nlohmann::ordered_json;

const QDateTime kExportTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

QByteArray pngBytes(char fill, qsizetype size = 64) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(size - 8, fill);
}

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        createStoreFile(snapshot());
        QDir(folder_.path()).mkpath(QStringLiteral("support"));
        QDir(folder_.path()).mkpath(QStringLiteral("pictures"));
    }
    QString snapshot() const { return folder_.file(QStringLiteral("snapshot.sqlite")); }
    QString support() const { return folder_.file(QStringLiteral("support")); }
    QString picture(const QString& name) const {
        return folder_.file(QStringLiteral("pictures/") + name);
    }
    QString archivePath() const { return folder_.file(QStringLiteral("out.vornbackup")); }
    QByteArray pack() {
        return BackupCodec::packSnapshot(snapshot(), support(), kConfigReader, kExportTime);
    }

    TempFolder folder_;
};

QStringList namesOf(const QByteArray& archive) {
    QStringList names;
    for (const auto& e : StoredZip::readDirectory(archive)) names << e.name;
    return names;
}

Json manifestOf(const QByteArray& archive) {
    for (const auto& e : StoredZip::readDirectory(archive))
        if (e.name == QLatin1String("manifest.json")) {
            const QByteArray bytes = StoredZip::extract(archive, e);
            return Json::parse(bytes.toStdString());
        }
    return {};
}

QByteArray entryOf(const QByteArray& archive, const QString& name) {
    for (const auto& e : StoredZip::readDirectory(archive))
        if (e.name == name) return StoredZip::extract(archive, e);
    return {};
}

TEST_F(PackTest, RoundTripPacksSharedPicturesOnceRewritesPathsAndIsAccepted) {
    const QByteArray png = pngBytes('a');
    writeFile(picture(QStringLiteral("front.png")), png);
    writeFile(picture(QStringLiteral("copy.PNG")), png);
    const QByteArray config = R"({"storeName":"Ada Stores","tin":"123"})";
    writeFile(support() + QStringLiteral("/store_settings_config.json"), config);
    {
        RawDatabase db(snapshot());
        Conn& c = db.conn();
        insertProduct(c, QStringLiteral("p1"), picture(QStringLiteral("front.png")));
        insertProduct(c, QStringLiteral("p2"), QStringLiteral("https://cdn.example.com/p2.jpg"));
        insertProduct(c, QStringLiteral("p3"), QStringLiteral("assets/images/p3.png"));
        insertProduct(c, QStringLiteral("p4"), picture(QStringLiteral("copy.PNG")));
        insertProduct(c, QStringLiteral("p5"), QString());
        insertProduct(c, QStringLiteral("p6"), std::nullopt);
        c.execute(QStringLiteral(
            "INSERT INTO cloud_links VALUES ('l1', 'https://api', 'secret', 'hw', 1, NULL)"));
        c.execute(
            QStringLiteral("INSERT INTO store_settings (id, updated_at) VALUES ('primary', 1)"));
    }

    const QByteArray archive = pack();

    const QString pictureEntry = QStringLiteral("images/") + sha256Of(png) + QStringLiteral(".png");
    EXPECT_EQ(namesOf(archive),
              (QStringList{pictureEntry, QStringLiteral("store_settings_config.json"),
                           QStringLiteral("quillo.sqlite"), QStringLiteral("manifest.json")}));

    const Json manifest = manifestOf(archive);
    QStringList keys;
    for (const auto& [key, value] : manifest.items()) keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"format", "version", "schemaVersion", "createdAt", "storeName",
                                 "counts", "photos", "onlineImages", "files"}));
    EXPECT_EQ(manifest["format"], "quillo-local-backup");
    EXPECT_EQ(manifest["version"], 1);
    EXPECT_EQ(manifest["schemaVersion"], 14);
    EXPECT_EQ(manifest["createdAt"], "2026-03-04T05:06:07.089Z");
    EXPECT_EQ(manifest["storeName"], "Ada Stores");
    EXPECT_EQ(manifest["counts"].dump(), R"({"products":6,"sales":0,"staff_users":0})");
    const std::string entry = pictureEntry.toStdString();
    EXPECT_EQ(manifest["photos"].dump(), R"([{"productId":"p1","entry":")" + entry +
                                             R"("},{"productId":"p4","entry":")" + entry +
                                             R"("}])");
    EXPECT_EQ(manifest["onlineImages"], 1);
    QStringList listed;
    for (const auto& [name, facts] : manifest["files"].items()) {
        listed << QString::fromStdString(name);
        const QByteArray bytes = entryOf(archive, QString::fromStdString(name));
        EXPECT_EQ(facts.dump(),
                  Json({{"size", bytes.size()}, {"sha256", sha256Of(bytes).toStdString()}}).dump());
    }
    EXPECT_EQ(listed, namesOf(archive).mid(0, 3));
    EXPECT_EQ(entryOf(archive, pictureEntry), png);
    EXPECT_EQ(entryOf(archive, QStringLiteral("store_settings_config.json")), config);

    const VerifiedBackup verified = BackupCodec::inspectBytes(archive, kConfigReader);
    EXPECT_EQ(verified.manifest, manifest);
    ASSERT_EQ(verified.files.size(), 3u);
    EXPECT_EQ(verified.files[0].first, pictureEntry);
    const BackupSummary expected{kExportTime,      QStringLiteral("Ada Stores"), 6, 0, 0, 2, 1,
                                 sha256Of(archive)};
    EXPECT_EQ(verified.summary, expected);

    writeFile(folder_.file(QStringLiteral("packed.sqlite")), verified.files[2].second);
    RawDatabase packed(folder_.file(QStringLiteral("packed.sqlite")));
    const QString rewritten =
        QStringLiteral("backup-image:") + sha256Of(png) + QStringLiteral(".png");
    const QString pathSql = QStringLiteral("SELECT image_path FROM products WHERE id = ?");
    EXPECT_EQ(packed.text(pathSql, {"p1"}), rewritten);
    EXPECT_EQ(packed.text(pathSql, {"p4"}), rewritten);
    EXPECT_EQ(packed.text(pathSql, {"p2"}), QStringLiteral("https://cdn.example.com/p2.jpg"));
    EXPECT_EQ(packed.text(pathSql, {"p3"}), QStringLiteral("assets/images/p3.png"));
    EXPECT_EQ(packed.text(pathSql, {"p5"}), QString());
    EXPECT_EQ(packed.text(pathSql, {"p6"}), QStringLiteral("<null>"));
    EXPECT_EQ(packed.text(QStringLiteral("SELECT COUNT(*) FROM cloud_links")), QStringLiteral("0"));
}

// Two readers that are not ours must see every entry stored with the format's header fields.
TEST_F(PackTest, IndependentZipReadersReadEveryEntryStored) {
    writeFile(picture(QStringLiteral("a.jpg")), pngBytes('j', 5000));
    writeFile(support() + QStringLiteral("/store_settings_config.json"), R"({"storeName":"Zip"})");
    {
        RawDatabase db(snapshot());
        insertProduct(db.conn(), QStringLiteral("p1"), picture(QStringLiteral("a.jpg")));
    }
    const QByteArray archive = pack();
    writeFile(archivePath(), archive);

    int error = 0;
    zip_t* zip = zip_open(archivePath().toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr) << error;
    ASSERT_EQ(zip_get_num_entries(zip, 0), 4);
    for (zip_int64_t i = 0; i < 4; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
        SCOPED_TRACE(st.name);
        EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
        EXPECT_EQ(st.encryption_method, ZIP_EM_NONE);
        EXPECT_EQ(st.size, st.comp_size);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes);
        EXPECT_EQ(opsys, 0);
        EXPECT_EQ(attributes, 0644u << 16);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(zip_fread(file, bytes.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(file);
        EXPECT_EQ(bytes, entryOf(archive, QString::fromUtf8(st.name)));
    }
    zip_close(zip);

    // Python's zipfile shows the raw header fields and checks every CRC while reading.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(z.comment == b'')\n"
        "for i in z.infolist():\n"
        "    data = z.read(i)\n"
        "    print(i.filename, i.compress_type, hex(i.flag_bits), i.create_version, "
        "i.extract_version,\n"
        "          i.create_system, oct(i.external_attr >> 16), i.date_time, len(data) == "
        "i.file_size)\n"
        "print(z.testzip())\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, archivePath()});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList expected{QStringLiteral("True")};
    for (const QString& name : namesOf(archive))
        expected << name + QStringLiteral(" 0 0x800 20 20 0 0o644 (2026, 3, 4, 5, 6, 6) True");
    expected << QStringLiteral("None");
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
              expected);
}

TEST_F(PackTest, WithoutPicturesOrConfigurationOnlyTheDatabaseAndManifest) {
    struct Case {
        const char* settingsRow;
        const char* storeName;
    } cases[] = {{"INSERT INTO store_settings (id, store_name, updated_at) VALUES ('primary', "
                  "'Corner Shop', 1)",
                  "Corner Shop"},
                 {nullptr, "QUILLO Store"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeName);
        QFile::remove(snapshot());
        createStoreFile(snapshot());
        if (c.settingsRow != nullptr)
            RawDatabase(snapshot()).conn().execute(QString::fromUtf8(c.settingsRow));
        const QByteArray archive = pack();
        EXPECT_EQ(namesOf(archive), (QStringList{"quillo.sqlite", "manifest.json"}));
        EXPECT_EQ(manifestOf(archive)["storeName"], c.storeName);
        EXPECT_EQ(BackupCodec::inspectBytes(archive, kConfigReader).summary.storeName,
                  QString::fromUtf8(c.storeName));
    }
}

// A store that an older version's restore filled with events the push cannot read still backs
// up: the copy leaves those out, and what it keeps restores.
TEST_F(PackTest, EventsThatCannotBeSentAreLeftOutOfTheCopy) {
    {
        RawDatabase db(snapshot());
        const auto add = [&](const char* id, const QString& payload) {
            db.conn().execute(QStringLiteral("INSERT INTO sync_outbox (id, event_type, "
                                             "aggregate_id, payload_json, created_at) "
                                             "VALUES (?, 'sale.created', 's', ?, 1)"),
                              {QString::fromLatin1(id), payload});
        };
        add("good", QStringLiteral(R"({"total":5})"));
        add("torn", QStringLiteral(R"({"total":)"));
        add("deep", QString(100'000, u'[') + QString(100'000, u']'));
    }
    const QByteArray archive = pack();
    const VerifiedBackup verified = BackupCodec::inspectBytes(archive, kConfigReader);
    const QString restored = folder_.file(QStringLiteral("restored.sqlite"));
    writeFile(restored, entryOf(archive, QStringLiteral("quillo.sqlite")));
    EXPECT_EQ(RawDatabase(restored).text(
                  QStringLiteral("SELECT group_concat(id) FROM sync_outbox ORDER BY id")),
              "good");
    EXPECT_EQ(verified.summary.products, 0);
}

TEST_F(PackTest, LocalPicturesThatCannotBePackedAreRefused) {
    writeFile(picture(QStringLiteral("limit.png")), pngBytes('l', BackupCodec::kMaxPictureBytes));
    writeFile(picture(QStringLiteral("over.png")),
              pngBytes('o', BackupCodec::kMaxPictureBytes + 1));
    writeFile(picture(QStringLiteral("real.png")), pngBytes('r'));
    QFile::link(picture(QStringLiteral("real.png")), picture(QStringLiteral("link.png")));
    writeFile(picture(QStringLiteral("anim.gif")), "GIF89a");
    const QString missing = QStringLiteral("Fix or remove it before backing up.");
    struct Case {
        QString path;
        QString failure;
    } cases[] = {
        {picture(QStringLiteral("limit.png")), QString()},
        {picture(QStringLiteral("over.png")),
         QStringLiteral("FormatException: A product picture exceeds 8 MB.")},
        {picture(QStringLiteral("link.png")),
         QStringLiteral(
             "FormatException: A product picture is missing or is not a regular file: link.png. ") +
             missing},
        {picture(QStringLiteral("gone.webp")),
         QStringLiteral("FormatException: A product picture is missing or is not a regular file: "
                        "gone.webp. ") +
             missing},
        {picture(QString()),
         QStringLiteral(
             "FormatException: A product picture is missing or is not a regular file: . ") +
             missing},
        {picture(QStringLiteral("anim.gif")),
         QStringLiteral("FormatException: Unsupported local product picture format.")},
        // Only the literal lower-case prefixes mark a web picture, as the checker and the
        // picture component read them; anything else is a local path.
        {QStringLiteral("HTTPS://cdn.example.com/p.png"),
         QStringLiteral(
             "FormatException: A product picture is missing or is not a regular file: p.png. ") +
             missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile::remove(snapshot());
        createStoreFile(snapshot());
        insertProduct(RawDatabase(snapshot()).conn(), QStringLiteral("p1"), c.path);
        EXPECT_EQ(failureOf([&] { pack(); }), c.failure);
    }
}

TEST_F(PackTest, ConfigurationFileLimitAndParser) {
    const QString config = support() + QStringLiteral("/store_settings_config.json");
    struct Case {
        QByteArray bytes;
        QString failure;
    } cases[] = {
        {QByteArray("{\"storeName\":\"") + QByteArray(BackupCodec::kMaxConfigBytes - 16, 'x') +
             "\"}",
         QString()},
        {QByteArray("{\"storeName\":\"") + QByteArray(BackupCodec::kMaxConfigBytes - 15, 'x') +
             "\"}",
         QStringLiteral("FormatException: Store settings file is too large.")},
        {QByteArray("{}"), QString()},
        {QByteArray("[]"),
         QStringLiteral(
             "FormatException: The store configuration must be a JSON object, not array.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        QFile::remove(snapshot());
        createStoreFile(snapshot());
        writeFile(config, c.bytes);
        QByteArray archive;
        EXPECT_EQ(failureOf([&] { archive = pack(); }), c.failure);
        if (c.bytes == "{}") {
            EXPECT_EQ(manifestOf(archive)["storeName"], StoreConfig().storeName.toStdString());
        }
    }
    writeFile(config, "{not json");
    EXPECT_TRUE(failureOf([&] {
                    pack();
                }).startsWith(QStringLiteral("FormatException: [json.exception.parse_error")));
}

// The golden file spells every header field out by hand.
QByteArray goldenBytes(const QString& name) {
    const QString text =
        QString::fromUtf8(readAll(QStringLiteral(QUILLO_TEST_DATA_DIR "/backup/") + name));
    QByteArray out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        for (qsizetype i = 0; i < line.size();) {
            if (line[i] == QLatin1Char('#')) break;
            if (line[i] == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                out.append(line.mid(i + 1, close - i - 1).toLatin1());
                i = close + 1;
            } else if (line[i].isSpace()) {
                ++i;
            } else {
                out.append(static_cast<char>(line.mid(i, 2).toInt(nullptr, 16)));
                i += 2;
            }
        }
    }
    return out;
}

TEST(BackupEncode, WritesTheFormatsHeaderFields) {
    const Json manifest = {{"createdAt", "2026-01-02T03:04:06.000Z"}};
    EXPECT_EQ(BackupCodec::encode({{QStringLiteral("quillo.sqlite"), QByteArray("db")}}, manifest)
                  .toHex(' '),
              goldenBytes(QStringLiteral("encode_two_entries.hex")).toHex(' '));
}

// Entries of the database and a two-byte manifest: 22 + (30 + 46 + 2 × 13) × 2 + 2 bytes of
// framing.
TEST(BackupEncode, TheWholeArchiveMayReachTheLimitButNotPassIt) {
    const qsizetype atLimit = BackupCodec::kMaxArchiveBytes - 22 - 2 * (30 + 46 + 26) - 2;
    QByteArray database(atLimit, 'z');
    EXPECT_EQ(
        BackupCodec::encode({{QStringLiteral("quillo.sqlite"), database}}, Json::object()).size(),
        BackupCodec::kMaxArchiveBytes);
    database.append('z');
    EXPECT_EQ(
        failureOf([&] {
            BackupCodec::encode({{QStringLiteral("quillo.sqlite"), database}}, Json::object());
        }),
        QStringLiteral("FormatException: Backup exceeds the supported 512 MB limit."));
}

}  // namespace
