/*
 * Packs a till's database snapshot, the store settings file and local product pictures into a
 * stored zip with a JSON manifest, and reads such archives back with full verification.
 * packSnapshot rewrites local picture paths in the snapshot to "backup-image:" names of hash-named
 * entries and strips cloud links and unsendable outbox events. encode then appends the manifest
 * and writes the zip. inspectFile and inspectBytes run verify, which checks the zip directory and
 * the manifest checksums, then copies the database to a temporary folder, upgrades it when needed
 * and hands it to validateDatabase. A refusal is a FormatError with its own text; other errors
 * while verifying become the general invalid-backup message.
 */
#include "core/backup/backup_codec.h"

#include "core/backup/backup_schema_check.h"
#include "core/backup/snapshot_connection.h"
#include "core/backup/stored_zip.h"
#include "core/database/app_database.h"
#include "core/database/conn.h"
#include "core/database/table_info.h"
#include "core/database/transaction_guard.h"
#include "core/domain/console_line.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "core/domain/log.h"
#include "core/sync/outbox_payload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace quillo {

namespace {

using Json = nlohmann::ordered_json;

// The general refusal, given when anything other than a FormatError escapes verify, or when the
// settings entry cannot be read.
const QString kInvalidBackup =
    QStringLiteral("The selected file is not a valid, complete QUILLO backup.");
const QString kLimitExceeded =
    QStringLiteral("This backup exceeds the supported 512 MB or 10,000-file limit.");
const QString kBadSchema =
    QStringLiteral("Backup database schema does not match this application.");
const QString kPicturesMismatch =
    QStringLiteral("Backup product pictures do not match its catalogue.");
// The image_path value of a packed product; validateDatabase requires it to be followed by the
// entry's base name.
const QString kBackupImagePrefix = QStringLiteral("backup-image:");
const QString kImagesFolder = QStringLiteral("images/");

// Refusals are FormatErrors, which inspectBytes passes through unchanged, while other exceptions
// become kInvalidBackup.
[[noreturn]] void refuse(const QString& message) {
    throw FormatError(message);
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString fromJsonString(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

// Malformed JSON and ill-formed UTF-8 are format failures with the parser's own words.
Json parseJson(const QByteArray& bytes) {
    try {
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::parse_error& e) {
        throw FormatError(QString::fromUtf8(e.what()));
    }
}

// The checker's literal test for a picture on the web, as the picture component reads paths.
bool isWebPicture(const QString& path) {
    return path.startsWith(QStringLiteral("https://")) ||
           path.startsWith(QStringLiteral("http://"));
}

QString baseName(const QString& path) {
    // With no slash, lastIndexOf gives -1 and mid(0) is the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The lower-cased extension with its dot, or empty when the base name has none.
QString extensionOf(const QString& path) {
    const QString name = baseName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a leading dot only as in ".png", means no extension; "a/Photo.JPG" gives ".jpg".
    if (dot <= 0) return {};
    return name.mid(dot).toLower();
}

enum class LocalFileState { Read, NotRegular, TooLarge };

// Reads a file that must be a regular file itself: a symbolic link in its place is refused, and
// the type and size are taken from the opened file, so a swap after a check cannot slip by.
LocalFileState readRegularFile(const QString& path, qint64 limit, QByteArray& bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return LocalFileState::NotRegular;
    struct stat info {};
    LocalFileState state = LocalFileState::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        state = LocalFileState::NotRegular;
    } else if (info.st_size > limit) {
        state = LocalFileState::TooLarge;
    } else {
        // The buffer is sized from the fstat of the opened descriptor, not from the path.
        bytes.resize(static_cast<qsizetype>(info.st_size));
        qint64 done = 0;
        while (done < info.st_size) {
            const ssize_t n =
                ::read(fd, bytes.data() + done, static_cast<size_t>(info.st_size - done));
            // Stops at end of file or on an error; a file that shrank while being read keeps only
            // the bytes actually read.
            if (n <= 0) break;
            done += n;
        }
        bytes.truncate(static_cast<qsizetype>(done));
        // The file grew while it was read: count what is there now.
        char extra = 0;
        if (::read(fd, &extra, 1) > 0) state = LocalFileState::TooLarge;
    }
    ::close(fd);
    return state;
}

bool entryIsRegularFile(const QString& path) {
    struct stat info {};
    // lstat does not follow links, so a link in place of the settings file is not a regular file,
    // and packSnapshot leaves the settings out.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Collects entries while packing and holds the running limits.
class PackedEntries {
public:
    bool contains(const QString& name) const { return names_.contains(name); }

    void add(const QString& name, QByteArray bytes) {
        // The total includes the new entry, while the count is checked before adding, so at most
        // kMaxPackedEntries entries fit.
        total_ += bytes.size();
        if (total_ > BackupCodec::kMaxPackedBytes ||
            entries_.size() >= BackupCodec::kMaxPackedEntries)
            refuse(kLimitExceeded);
        // The name set lets packSnapshot store a picture shared by several products only once.
        names_.insert(name);
        entries_.emplace_back(name, std::move(bytes));
    }

    BackupEntries& entries() { return entries_; }

private:
    BackupEntries entries_;
    QSet<QString> names_;
    qint64 total_ = 0;
};

const QRegularExpression& pictureEntryPattern() {
    // Only 64 lower-case hex characters, as sha256Hex produces, with one of four extensions; an
    // upper-case name or any other folder cannot match.
    static const QRegularExpression pattern(
        QStringLiteral("^images/[a-f0-9]{64}\\.(jpg|jpeg|png|webp)$"));
    return pattern;
}

bool isAllowedEntryName(const QString& name) {
    return name == QLatin1String(BackupCodec::kDatabaseEntry) ||
           name == QLatin1String(BackupCodec::kConfigEntry) ||
           name == QLatin1String(BackupCodec::kManifestEntry) ||
           pictureEntryPattern().match(name).hasMatch();
}

// Encryption (bit 0) and strong encryption (bit 6).
constexpr quint16 kEncryptedFlags = 0x0041;
// The file-type bits of a Unix mode, which a zip keeps in the top 16 bits of the external
// attributes; 0x8000 is a regular file.
constexpr quint32 kUnixFileType = 0xF000;
constexpr quint32 kUnixRegularFile = 0x8000;
constexpr quint32 kDosDirectory = 0x10;

bool isSupportedEntry(const StoredZip::Entry& e) {
    const quint32 fileType = (e.externalAttributes >> 16) & kUnixFileType;
    // Only stored entries (method 0 in both the local and the central header), without the
    // encryption bits, whose Unix type is unrecorded or regular.
    return e.localMethod == 0 && e.method == 0 && (e.localFlags & kEncryptedFlags) == 0 &&
           (e.flags & kEncryptedFlags) == 0 && (fileType == 0 || fileType == kUnixRegularFile);
}

bool isDirectoryOrLink(const StoredZip::Entry& e) {
    const quint32 fileType = (e.externalAttributes >> 16) & kUnixFileType;
    // A trailing slash or the DOS directory bit marks a directory; any recorded Unix type other
    // than regular, such as a link, counts too.
    return e.name.endsWith(QLatin1Char('/')) || (e.externalAttributes & kDosDirectory) != 0 ||
           (fileType != 0 && fileType != kUnixRegularFile);
}

const QByteArray* findEntry(const BackupEntries& entries, const QString& name) {
    // The first entry with that name; verify has already refused duplicate names.
    for (const auto& [n, bytes] : entries)
        if (n == name) return &bytes;
    return nullptr;
}

qint64 integerOf(const Json& value) {
    // A runtime_error, so inspectBytes reports it as kInvalidBackup.
    if (!value.is_number_integer()) throw std::runtime_error("not an integer");
    return value.get<qint64>();
}

QDateTime parseCreatedAt(const Json& value) {
    const std::optional<QDateTime> at = readIsoTime(fromJsonString(value));
    if (!at) throw std::runtime_error("createdAt is not a date-time");
    return at->toUTC();
}

// A store whose references dangle is refused; the log line says where, without row data.
void reportDanglingReference(const QueryResult& violations) {
    // Only the first violation is logged; foreign_key_check rows hold the table at 0 and the
    // referred table at 2.
    const auto& row = violations.rows().front();
    const QString line = QStringLiteral("Backup database has a dangling reference from %1 to %2.")
                             .arg(sqlToText(row.at(0)), sqlToText(row.at(2)));
    writeLine(stdout, line);
}

// The outbox events whose data the push cannot read, by id, with the reason.
std::vector<std::pair<QString, QString>> unsendableEvents(Conn& conn) {
    std::vector<std::pair<QString, QString>> found;
    // Reads every outbox row; problemWith names the reason for each payload that the push cannot
    // use.
    const QueryResult events =
        conn.query(QStringLiteral("SELECT id, payload_json FROM ") + QLatin1String("sync_outbox"));
    for (const auto& row : events.rows())
        if (std::optional<QString> problem = OutboxPayload::problemWith(sqlToText(row.at(1))))
            found.emplace_back(sqlToText(row.at(0)), *problem);
    return found;
}

// Such an event never leaves the till, and a backup holding one is refused at restore; a store
// that already holds one (brought in by an older version's restore) must still back up, so the
// copy leaves it out and the log names it.
void dropUnsendableEvents(Conn& conn) {
    for (const auto& [id, problem] : unsendableEvents(conn)) {
        qCWarning(lcQuillo).noquote()
            << "The backup leaves out the sync event" << id << "that cannot be sent:" << problem;
        // Deletes by id inside packSnapshot's transaction, on the snapshot copy only.
        conn.execute(QStringLiteral("DELETE FROM ") + QLatin1String("sync_outbox") +
                         QStringLiteral(" WHERE id = ?"),
                     {id});
    }
}

BackupSummary summaryOf(const Json& manifest, const QByteArray& bytes) {
    // at() throws when a key is missing, which inspectBytes reports as the general message.
    const Json& counts = manifest.at("counts");
    BackupSummary summary;
    summary.createdAt = parseCreatedAt(manifest.at("createdAt"));
    summary.storeName = fromJsonString(manifest.at("storeName"));
    summary.products = integerOf(counts.at("products"));
    summary.sales = integerOf(counts.at("sales"));
    summary.staffUsers = integerOf(counts.at("staff_users"));
    const Json& photos = manifest.at("photos");
    if (!photos.is_array()) throw std::runtime_error("photos is not a list");
    // Counts photo listings, one per product, not distinct picture entries.
    summary.photos = static_cast<qint64>(photos.size());
    summary.onlineImages = integerOf(manifest.at("onlineImages"));
    // The digest is of the whole archive as read.
    summary.digest = sha256Hex(bytes);
    return summary;
}

// Steps 2 to 10 of reading; the caller turns foreign failures into the general message.
VerifiedBackup verify(const QByteArray& bytes, const BackupCodec::StoreConfigReader& readConfig) {
    const std::vector<StoredZip::Entry> directory = StoredZip::readDirectory(bytes);
    // Refused before extracting anything: an empty directory or more than kMaxReadEntries entries.
    if (directory.empty() || directory.size() > BackupCodec::kMaxReadEntries)
        refuse(QStringLiteral("Invalid number of backup entries."));

    QSet<QString> seen;
    qint64 total = 0;
    for (const StoredZip::Entry& e : directory) {
        // Unsupported, duplicate and unlisted names all give the same message.
        if (!isSupportedEntry(e) || seen.contains(e.name) || !isAllowedEntryName(e.name))
            refuse(QStringLiteral("Backup contains unsupported, duplicate or unsafe entries."));
        seen.insert(e.name);
        total += e.uncompressedSize;
        // A stored entry's two sizes must be equal, and the running total stays within the archive
        // limit, all from the directory alone.
        if (total > BackupCodec::kMaxArchiveBytes || e.compressedSize != e.uncompressedSize)
            refuse(QStringLiteral("Invalid backup entry size."));
        if (e.name != QLatin1String(BackupCodec::kDatabaseEntry)) {
            // The database is bounded only by the total; pictures have the picture limit and the
            // settings and manifest the config limit.
            const qint64 limit = e.name.startsWith(kImagesFolder) ? BackupCodec::kMaxPictureBytes
                                                                  : BackupCodec::kMaxConfigBytes;
            if (e.uncompressedSize > limit)
                refuse(QStringLiteral("A backup picture or manifest is too large."));
        }
    }

    BackupEntries files;
    files.reserve(directory.size());
    std::optional<QByteArray> manifestBytes;
    for (const StoredZip::Entry& e : directory) {
        if (isDirectoryOrLink(e))
            refuse(QStringLiteral("Backup links/directories are not allowed."));
        QByteArray content = StoredZip::extract(bytes, e);
        // A shorter extraction than the directory states is refused, so a truncated archive is
        // never taken as complete.
        if (content.size() != static_cast<qsizetype>(e.uncompressedSize))
            refuse(QStringLiteral("Backup entry is truncated."));
        // The manifest is kept apart, so files holds exactly the entries that the manifest's
        // "files" should list.
        if (e.name == QLatin1String(BackupCodec::kManifestEntry))
            manifestBytes = std::move(content);
        else
            files.emplace_back(e.name, std::move(content));
    }

    if (!manifestBytes) throw std::runtime_error("no manifest");
    const Json manifest = parseJson(*manifestBytes);
    if (!manifest.is_object()) throw std::runtime_error("the manifest is not an object");
    const auto member = [&](const char* key) {
        const auto it = manifest.find(key);
        return it == manifest.end() ? Json() : *it;
    };
    // A missing member becomes null, which equals no expected value and so is refused.
    if (member("format") != Json("quillo-local-backup") || member("version") != Json(1) ||
        member("schemaVersion") != Json(14))
        refuse(
            QStringLiteral("This backup format or database version is not supported by this app."));

    const Json& listed = manifest.at("files");
    if (!listed.is_object()) throw std::runtime_error("files is not an object");
    // With equal counts, unique names and at() below throwing for an unlisted name, the list and
    // the entries match one to one.
    if (listed.size() != files.size() ||
        findEntry(files, QLatin1String(BackupCodec::kDatabaseEntry)) == nullptr)
        refuse(QStringLiteral("Backup files do not match its manifest."));
    for (const auto& [name, content] : files) {
        const Json& facts = listed.at(utf8(name));
        // The size must match as a JSON number and the digest as lower-case hex, the way
        // packSnapshot wrote them.
        if (!facts.is_object() || facts.value("size", Json()) != Json(content.size()) ||
            facts.value("sha256", Json()) != Json(utf8(sha256Hex(content))))
            refuse(QStringLiteral("Backup checksum verification failed."));
    }

    if (const QByteArray* config = findEntry(files, QLatin1String(BackupCodec::kConfigEntry))) {
        try {
            // The reader's result is not used here; any exception from it, a FormatError included,
            // becomes kInvalidBackup.
            readConfig(parseJson(*config));
        } catch (...) {
            refuse(kInvalidBackup);
        }
    }

    {
        // The copy goes into a fresh folder under the system temp path; autoRemove deletes it when
        // the block ends, also on a throw.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillo-validate-XXXXXX"));
        folder.setAutoRemove(true);
        if (!folder.isValid()) throw std::runtime_error("no temporary folder");
        const QString path = folder.filePath(QLatin1String(BackupCodec::kDatabaseEntry));
        // Always found: a manifest check above refused archives without the database entry.
        auto database = std::find_if(files.begin(), files.end(), [](const auto& entry) {
            return entry.first == QLatin1String(BackupCodec::kDatabaseEntry);
        });
        // Bytes 18 and 19 of the header are 2 in write-ahead mode. The till keeps a rollback
        // journal; a store that came back in the other mode would stay in it.
        const QByteArray& header = database->second;
        if (header.size() >= 20 && (header.at(18) == 2 || header.at(19) == 2))
            refuse(QStringLiteral(
                "This backup's database is in write-ahead mode, which the till does not use."));
        {
            QFile out(path);
            // Written and flushed in its own block, so the file is closed before SQLite opens it.
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(database->second) != database->second.size() || !out.flush())
                throw std::runtime_error("cannot write the temporary database");
        }
        if (BackupCodec::upgradeSnapshot(path)) {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the upgraded database");
            // After an upgrade the entry holds the upgraded bytes, so the result carries a
            // current-schema database, while the checksums were checked on the original bytes.
            database->second = in.readAll();
        }
        // Checks the file as possibly upgraded, against the manifest and all entries.
        BackupCodec::validateDatabase(path, manifest, files);
    }

    // The summary is built only after every check has passed.
    BackupSummary summary = summaryOf(manifest, bytes);
    return VerifiedBackup{std::move(files), manifest, std::move(summary)};
}

}  // namespace

QByteArray BackupCodec::packSnapshot(const QString& snapshotPath, const QString& supportFolder,
                                     const StoreConfigReader& readConfig,
                                     const QDateTime& exportTime) {
    PackedEntries packed;
    Json photos = Json::array();
    qint64 onlineImages = 0;
    QString storeName;
    Json counts = Json::object();
    {
        // Opened for writing, because picture paths and rows are changed in this snapshot copy.
        SnapshotConnection snapshot(snapshotPath, SnapshotConnection::Mode::ReadWrite);
        Conn& conn = snapshot.conn();

        const QueryResult rows = conn.query(
            QStringLiteral("SELECT id, image_path FROM products WHERE image_path IS NOT NULL"));
        // One transaction for the rewrites: the snapshot is private, and it saves a sync per row.
        TransactionGuard rewrites(conn);
        for (const auto& row : rows.rows()) {
            const QString productId = sqlToText(row.at(0));
            const QString path = sqlToText(row.at(1));
            if (path.isEmpty()) continue;
            // Web pictures are counted but not packed; validateDatabase lets their paths through
            // unchanged.
            if (isWebPicture(path)) {
                ++onlineImages;
                continue;
            }
            // "assets/" paths are neither packed nor rewritten; validateDatabase allows them as
            // they are.
            if (path.startsWith(QStringLiteral("assets/"))) continue;

            QByteArray picture;
            // The stored path is read exactly as given, relative to the process's working folder
            // when it is not absolute.
            const LocalFileState state = readRegularFile(path, kMaxPictureBytes, picture);
            if (state == LocalFileState::NotRegular)
                refuse(QStringLiteral("A product picture is missing or is not a regular file: ") +
                       baseName(path) + QStringLiteral(". Fix or remove it before backing up."));
            if (state == LocalFileState::TooLarge)
                refuse(QStringLiteral("A product picture exceeds 8 MB."));
            const QString extension = extensionOf(path);
            if (extension != QLatin1String(".jpg") && extension != QLatin1String(".jpeg") &&
                extension != QLatin1String(".png") && extension != QLatin1String(".webp"))
                refuse(QStringLiteral("Unsupported local product picture format."));

            // The name comes from the content: two products with the same bytes and extension
            // share one "images/<hash>.png" entry.
            const QString file = sha256Hex(picture) + extension;
            const QString entry = kImagesFolder + file;
            if (!packed.contains(entry)) packed.add(entry, std::move(picture));
            // Each product gets its own listing, even when it shares its entry with another
            // product.
            photos.push_back({{"productId", utf8(productId)}, {"entry", utf8(entry)}});
            conn.execute(QStringLiteral("UPDATE products SET image_path = ? WHERE id = ?"),
                         {kBackupImagePrefix + file, productId});
        }
        // A backup never carries cloud links; validateDatabase refuses any it finds.
        conn.execute(QStringLiteral("DELETE FROM ") + QLatin1String("cloud_links"));
        dropUnsendableEvents(conn);
        // Committed before VACUUM, which SQLite cannot run inside a transaction.
        rewrites.commit();
        // Rebuilds the copy, so the deleted rows and the replaced paths leave no freed pages
        // behind in the packed file.
        conn.execute(QStringLiteral("VACUUM"));

        const QString configPath = QDir(supportFolder).filePath(QLatin1String(kConfigEntry));
        bool hasConfig = false;
        // A missing settings file, or one that is not a regular file, is left out without an
        // error; a failed open inside readRegularFile is skipped the same way.
        if (entryIsRegularFile(configPath)) {
            QByteArray config;
            const LocalFileState state = readRegularFile(configPath, kMaxConfigBytes, config);
            if (state == LocalFileState::TooLarge)
                refuse(QStringLiteral("Store settings file is too large."));
            if (state == LocalFileState::Read) {
                // The reader gives the store name and must accept the settings; any exception it
                // raises stops the packing.
                storeName = readConfig(parseJson(config));
                packed.add(QLatin1String(kConfigEntry), std::move(config));
                hasConfig = true;
            }
        }

        const QueryResult settings =
            conn.query(QStringLiteral("SELECT store_name FROM store_settings LIMIT 1"));
        // Without the settings entry, the name comes from store_settings, or is "QUILLO Store"
        // when that table is empty.
        if (!hasConfig)
            storeName = settings.empty() ? QStringLiteral("QUILLO Store")
                                         : sqlToText(settings.rows().front().at(0));

        for (const char* table : {"products", "sales", "staff_users"})
            counts[table] = conn.queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM ") +
                                              QLatin1String(table));
        // Closed before the file is read, so that the read sees the finished file.
        snapshot.close();
    }

    QByteArray database;
    {
        QFile in(snapshotPath);
        if (!in.open(QIODevice::ReadOnly))
            throw StateError(QStringLiteral("Cannot read the database snapshot: ") +
                             in.errorString());
        database = in.readAll();
    }
    // The database is added last, so the running total limit covers it as well as the pictures and
    // settings.
    packed.add(QLatin1String(kDatabaseEntry), std::move(database));

    Json files = Json::object();
    // Lists every entry with its size and SHA-256; the manifest itself is not listed.
    for (const auto& [name, bytes] : packed.entries())
        files[utf8(name)] = {{"size", bytes.size()}, {"sha256", utf8(sha256Hex(bytes))}};
    Json manifest = {{"format", "quillo-local-backup"},
                     {"version", 1},
                     {"schemaVersion", 14},
                     {"createdAt", utf8(isoUtcMillis(exportTime))},
                     {"storeName", utf8(storeName)},
                     {"counts", std::move(counts)},
                     {"photos", std::move(photos)},
                     {"onlineImages", onlineImages},
                     {"files", std::move(files)}};
    return encode(packed.entries(), manifest);
}

QByteArray BackupCodec::encode(const BackupEntries& entries, const Json& manifest) {
    BackupEntries all = entries;
    const std::string text = manifest.dump();
    // The manifest is the last entry, after all the files it describes.
    all.emplace_back(QLatin1String(kManifestEntry),
                     QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QDateTime modified;
    const auto createdAt = manifest.find("createdAt");
    if (createdAt != manifest.end() && createdAt->is_string())
        modified = readIsoTime(fromJsonString(*createdAt)).value_or(QDateTime());
    if (!modified.isValid()) modified = QDateTime::currentDateTimeUtc();
    // The length is known from the entries; refuse before copying half a gigabyte.
    if (StoredZip::archiveSize(all) > kMaxArchiveBytes)
        refuse(QStringLiteral("Backup exceeds the supported 512 MB limit."));
    return StoredZip::write(all, modified);
}

VerifiedBackup BackupCodec::inspectFile(const QString& path, const StoreConfigReader& readConfig) {
    const QString refusal =
        QStringLiteral("Choose a regular QUILLO backup file no larger than 512 MB.");
    QByteArray bytes;
    // A missing file, a link, a non-regular file and an oversized file all get this one message.
    if (readRegularFile(path, kMaxArchiveBytes, bytes) != LocalFileState::Read) refuse(refusal);
    return inspectBytes(bytes, readConfig);
}

VerifiedBackup BackupCodec::inspectBytes(const QByteArray& bytes,
                                         const StoreConfigReader& readConfig) {
    // Checked before parsing: empty input, or input above the archive limit.
    if (bytes.isEmpty() || bytes.size() > kMaxArchiveBytes)
        refuse(QStringLiteral("Invalid backup size."));
    try {
        return verify(bytes, readConfig);
    } catch (const FormatError&) {
        throw;
    } catch (...) {
        refuse(kInvalidBackup);
    }
}

const std::map<int, QStringList>& BackupCodec::schemaUpgrades() {
    // Step N brings a file from version N to N + 1: it creates the tables that version N + 1
    // added and adds the columns it added to older tables, all as the schema now defines them.
    static const std::map<int, QStringList> steps = [] {
        std::map<int, QStringList> out;
        // Keys run from 15 to kSchemaVersion - 1, and each holds the statements for one version
        // step.
        for (int from = 15; from < AppDatabase::kSchemaVersion; ++from) {
            QStringList statements;
            for (const TableInfo* table : tableRegistry()) {
                // A table new in version from + 1 is created whole, so its columns need no
                // separate additions.
                if (table->since == from + 1) {
                    statements << createTableSql(*table);
                    continue;
                }
                // A table that appears in a later version is created in that step; only older
                // tables get the new columns here.
                if (table->since > from) continue;
                for (const ColumnInfo& column : table->columns)
                    if (column.since == from + 1) statements << addColumnSql(*table, column);
            }
            out.emplace(from, statements);
        }
        return out;
    }();
    return steps;
}

bool BackupCodec::upgradeSnapshot(const QString& databasePath) {
    SnapshotConnection database(databasePath, SnapshotConnection::Mode::ReadWrite);
    Conn& conn = database.conn();
    const qint64 version = conn.queryInteger(QStringLiteral("PRAGMA user_version"));
    // Already current: nothing changes, and false tells verify to keep the original bytes.
    if (version == AppDatabase::kSchemaVersion) return false;
    const auto& steps = schemaUpgrades();
    // A version with no step, which includes any version below 15, is refused, as is a version
    // newer than this app.
    if (steps.find(static_cast<int>(version)) == steps.end() ||
        version > AppDatabase::kSchemaVersion)
        refuse(
            QStringLiteral("This backup was made by an app version that cannot be restored here."));
    TransactionGuard upgrade(conn);
    // Runs every step from the file's version upward in key order; from 16 with current 18, steps
    // 16 and 17 run. They share one transaction, which is committed only after user_version is
    // set.
    for (auto step = steps.find(static_cast<int>(version)); step != steps.end(); ++step)
        for (const QString& statement : step->second) conn.executeScript(statement);
    conn.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(AppDatabase::kSchemaVersion));
    upgrade.commit();
    return true;
}

void BackupCodec::validateDatabase(const QString& databasePath, const Json& manifest,
                                   const BackupEntries& entries) {
    SnapshotConnection database(databasePath, SnapshotConnection::Mode::ReadOnly);
    Conn& conn = database.conn();

    const QString integrityFailure =
        QStringLiteral("Backup database failed its integrity or compatibility check.");
    // After any upgrade the file must now be at the current version.
    if (conn.queryInteger(QStringLiteral("PRAGMA user_version")) != AppDatabase::kSchemaVersion)
        refuse(integrityFailure);
    const QueryResult integrity = conn.query(QStringLiteral("PRAGMA integrity_check"));
    // integrity_check returns exactly one "ok" row when it finds nothing wrong.
    if (integrity.size() != 1 || sqlToText(integrity.rows().front().at(0)) != QLatin1String("ok"))
        refuse(integrityFailure);
    // foreign_key_check returns one row per violation; any row refuses the backup.
    const QueryResult dangling = conn.query(QStringLiteral("PRAGMA foreign_key_check"));
    if (!dangling.empty()) {
        reportDanglingReference(dangling);
        refuse(integrityFailure);
    }

    // Any trigger or view at all is refused.
    if (!conn.query(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view')"))
             .empty())
        refuse(QStringLiteral("Unexpected executable schema in backup."));

    QSet<QString> tables;
    const QueryResult names = conn.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const auto& row : names.rows()) tables.insert(sqlToText(row.at(0)));
    // An equal table count, with every registered table present below, means no table is missing
    // or extra.
    if (tables.size() != static_cast<qsizetype>(tableRegistry().size()))
        refuse(QStringLiteral("Backup database schema is incomplete."));
    for (const TableInfo* table : tableRegistry()) {
        // Presence is checked by actualTableName, while table_info below is queried by sqlName.
        if (!tables.contains(table->actualTableName())) refuse(kBadSchema);
        const QueryResult info = conn.query(
            QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(table->sqlName)));
        const int nameAt = info.columnIndex(QStringLiteral("name"));
        QSet<QString> columns;
        for (const auto& row : info.rows())
            columns.insert(sqlToText(row.at(static_cast<std::size_t>(nameAt))));
        // An equal column count, with every expected name present, means no column is missing or
        // extra.
        if (info.size() != table->columns.size()) refuse(kBadSchema);
        for (const ColumnInfo& column : table->columns)
            if (!columns.contains(QLatin1String(column.sqlName))) refuse(kBadSchema);
    }
    BackupSchemaCheck::requireTillSchema(conn);

    // Mirrors packSnapshot, which empties cloud_links, so a backup made here always passes this
    // check.
    if (conn.queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM ") +
                          QLatin1String("cloud_links")) != 0)
        refuse(QStringLiteral(
            "This backup holds a till's own cloud link, which must not be imported."));

    // Outbox rows come in as they are and the push sends them: one it cannot read would stop
    // every later event, and one nested deeply enough would overflow the parser's stack.
    const auto unsendable = unsendableEvents(conn);
    // The first unsendable event is named with its reason.
    if (!unsendable.empty())
        refuse(QStringLiteral("This backup holds a sync event that cannot be sent (%1): %2")
                   .arg(unsendable.front().first, unsendable.front().second));

    const Json& counts = manifest.at("counts");
    if (!counts.is_object()) throw std::runtime_error("counts is not an object");
    for (const char* table : {"products", "sales", "staff_users"}) {
        const qint64 count = conn.queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM ") +
                                               QLatin1String(table));
        // A missing count becomes null and fails the comparison.
        if (counts.value(table, Json()) != Json(count))
            refuse(QStringLiteral("Backup record counts do not match."));
    }

    const Json& photos = manifest.at("photos");
    if (!photos.is_array()) throw std::runtime_error("photos is not a list");
    QSet<QString> entryNames;
    for (const auto& [name, bytes] : entries) entryNames.insert(name);
    QSet<QString> products;
    QSet<QString> pictures;
    for (const Json& photo : photos) {
        if (!photo.is_object()) refuse(kPicturesMismatch);
        const Json productId = photo.value("productId", Json());
        const Json entry = photo.value("entry", Json());
        if (!productId.is_string() || !entry.is_string()) refuse(kPicturesMismatch);
        const QString id = fromJsonString(productId);
        const QString name = fromJsonString(entry);
        // A product may be listed once, and its entry must be an archive picture under "images/".
        if (products.contains(id) || !name.startsWith(kImagesFolder) || !entryNames.contains(name))
            refuse(kPicturesMismatch);
        products.insert(id);
        const QueryResult path =
            conn.query(QStringLiteral("SELECT image_path FROM products WHERE id = ?"), {id});
        // The product's row must exist, and its path must match its entry: "images/<hash>.png"
        // requires "backup-image:<hash>.png".
        if (path.size() != 1 ||
            sqlToText(path.rows().front().at(0)) != kBackupImagePrefix + baseName(name))
            refuse(kPicturesMismatch);
        pictures.insert(name);
    }

    const qint64 packedRows = static_cast<qint64>(
        conn.query(QStringLiteral("SELECT id FROM products WHERE image_path LIKE 'backup-image:%'"))
            .size());
    qint64 pictureEntries = 0;
    for (const auto& [name, bytes] : entries)
        if (name.startsWith(kImagesFolder)) ++pictureEntries;
    // Each row with the prefix must be listed once, and each picture entry must be used by at
    // least one listing, so no unused picture is carried.
    if (packedRows != static_cast<qint64>(photos.size()) || pictureEntries != pictures.size())
        refuse(QStringLiteral("Backup picture references are incomplete."));

    const QueryResult paths =
        conn.query(QStringLiteral("SELECT image_path FROM products WHERE image_path IS NOT NULL"));
    for (const auto& row : paths.rows()) {
        const QString path = sqlToText(row.at(0));
        if (path.isEmpty()) continue;
        // Any remaining path must be packed, on the web or under "assets/"; an absolute local file
        // path is refused.
        if (!path.startsWith(kBackupImagePrefix) && !isWebPicture(path) &&
            !path.startsWith(QStringLiteral("assets/")))
            refuse(QStringLiteral("Backup contains a non-portable picture path."));
    }
}

}  // namespace quillo
