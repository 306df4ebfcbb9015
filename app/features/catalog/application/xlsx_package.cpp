#include "features/catalog/application/xlsx_package.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/zip_directory_scanner.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace quillo {

namespace {

[[noreturn]] void unreadable(const QString& detail) {
    qCWarning(lcQuillo) << "workbook package refused:" << detail;
    throw FormatError(QStringLiteral("The file is not a readable Excel workbook."));
}

[[noreturn]] void tooLarge(const QString& detail) {
    qCWarning(lcQuillo) << "workbook package refused:" << detail;
    throw FormatError(QStringLiteral("The workbook is too large to read."));
}

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

XlsxPackage::XlsxPackage(QByteArray bytes) : bytes_(std::move(bytes)) {
    const ZipDirectoryScanner::Result scanned =
        ZipDirectoryScanner::scan(bytes_, {kMaxEntries, kMaxDirectoryBytes, kMaxExtraFields});
    if (scanned.verdict == ZipDirectoryScanner::Verdict::TooLarge) tooLarge(scanned.detail);
    if (scanned.verdict == ZipDirectoryScanner::Verdict::Unreadable) unreadable(scanned.detail);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &error);
    if (!source) {
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        unreadable(detail);
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip_) {
        zip_source_free(source);
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        unreadable(detail);
    }
    zip_error_fini(&error);

    const zip_int64_t entries = zip_get_num_entries(zip_, 0);
    index_.reserve(qsizetype(std::max<zip_int64_t>(entries, 0)));
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(zip_, zip_uint64_t(i), 0);
        if (!name) continue;
        const QString found = key(QString::fromUtf8(name));
        if (!index_.contains(found)) index_.insert(found, quint64(i));
    }
}

QString XlsxPackage::key(const QString& name) {
    QString path = QString(name).replace(u'\\', u'/');
    qsizetype lead = 0;
    while (lead < path.size() && path.at(lead) == u'/') ++lead;
    return path.sliced(lead).toLower();
}

XlsxPackage::~XlsxPackage() {
    if (zip_) zip_discard(zip_);
}

std::optional<QByteArray> XlsxPackage::part(const QString& name) const {
    const auto found = index_.constFind(key(name));
    if (found == index_.constEnd()) return std::nullopt;
    const zip_uint64_t index = *found;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, index, 0, &stat) != 0)
        unreadable(QStringLiteral("no directory entry for ") + name);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(kMaxPartBytes))
        tooLarge(name + QStringLiteral(" records %1 bytes").arg(stat.size));

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip_, index, 0));
    if (!file) unreadable(QString::fromUtf8(zip_strerror(zip_)) + QStringLiteral(" for ") + name);

    // The recorded size may lie: the expansion itself is held to the limit.
    QByteArray content;
    // Grown to the recorded size at once: doubling a buffer of tens of megabytes would hold two.
    if (stat.valid & ZIP_STAT_SIZE) content.reserve(static_cast<qsizetype>(stat.size) + 1);
    constexpr qint64 kChunk = 64 * 1024;
    for (;;) {
        const qint64 at = content.size();
        content.resize(at + kChunk);
        const zip_int64_t read =
            zip_fread(file.get(), content.data() + at, static_cast<zip_uint64_t>(kChunk));
        if (read < 0) {
            unreadable(QString::fromUtf8(zip_file_strerror(file.get())) + QStringLiteral(" in ") +
                       name);
        }
        content.resize(at + read);
        if (content.size() > kMaxPartBytes)
            tooLarge(name + QStringLiteral(" expands past %1 bytes").arg(kMaxPartBytes));
        if (read == 0) break;
    }
    return content;
}

}  // namespace quillo
