/*
 * Reads single parts out of an Excel workbook package held in memory. The constructor scans the
 * zip directory under limits on entry count and directory size. It maps each normalised entry name
 * to where that entry sits. part looks a name up and checks the entry's recorded size and
 * problems. It then opens the entry through libzip over the archive's fragments and inflates it in
 * chunks, holding the result to kMaxPartBytes. Every refusal logs its detail and throws a
 * FormatError with a fixed message for the user.
 */
#include "features/catalog/application/xlsx_package.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/zip_directory_scanner.h"
#include "features/catalog/application/zip_entry_archive.h"

#include <zip.h>

#include <memory>

namespace quillo {

namespace {

// The detail goes only to the log; the user sees one of two fixed messages.
[[noreturn]] void unreadable(const QString& detail) {
    qCWarning(lcQuillo) << "workbook package refused:" << detail;
    throw FormatError(QStringLiteral("The file is not a readable Excel workbook."));
}

[[noreturn]] void tooLarge(const QString& detail) {
    qCWarning(lcQuillo) << "workbook package refused:" << detail;
    throw FormatError(QStringLiteral("The workbook is too large to read."));
}

// Deleters for unique_ptr: zip_discard closes the archive without writing anything back.
struct ZipDiscarder {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

XlsxPackage::XlsxPackage(QByteArray bytes) : bytes_(std::move(bytes)) {
    ZipDirectoryScanner::Result scanned =
        ZipDirectoryScanner::scan(bytes_, {kMaxEntries, kMaxDirectoryBytes});
    if (scanned.verdict == ZipDirectoryScanner::Verdict::TooLarge) tooLarge(scanned.detail);
    if (scanned.verdict == ZipDirectoryScanner::Verdict::Unreadable) unreadable(scanned.detail);
    index_.reserve(qsizetype(scanned.entries.size()));
    // Each name becomes its key where it stands: the names can take megabytes.
    for (ZipDirectoryScanner::Entry& entry : scanned.entries) {
        const Located located{entry.at, entry.name.contains(u'\\')};
        QString found = key(std::move(entry.name));
        const auto held = index_.find(found);
        // On duplicate keys the first entry stays, unless it had backslashes and the newer one has
        // none: xl\workbook.xml followed by xl/workbook.xml keeps the second.
        if (held == index_.end())
            index_.insert(std::move(found), located);
        else if (held->backslashed && !located.backslashed)
            *held = located;
    }
}

// /XL\Sheet1.xml becomes xl/sheet1.xml: backslashes turn into slashes, leading slashes go and
// letters are lowered, so lookups ignore these differences.
QString XlsxPackage::key(QString name) {
    name.replace(u'\\', u'/');
    qsizetype lead = 0;
    while (lead < name.size() && name.at(lead) == u'/') ++lead;
    name.remove(0, lead);
    return std::move(name).toLower();
}

std::optional<QByteArray> XlsxPackage::part(const QString& name) const {
    const auto found = index_.constFind(key(name));
    if (found == index_.constEnd()) return std::nullopt;
    const ZipEntryArchive archive(bytes_, found->at);
    // The recorded size is checked before anything is inflated.
    if (archive.uncompressedSize() > quint64(kMaxPartBytes))
        tooLarge(name + QStringLiteral(" records %1 bytes").arg(archive.uncompressedSize()));
    if (!archive.problem().isEmpty()) unreadable(archive.problem() + QStringLiteral(" in ") + name);

    const auto fragments = archive.fragments();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_fragment_create(fragments.data(), fragments.size(), 0, &error);
    std::unique_ptr<zip_t, ZipDiscarder> zip(
        source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!zip) {
        // libzip owns the source once an archive opens from it, so the source is freed here only
        // when opening failed.
        if (source) zip_source_free(source);
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        unreadable(detail + QStringLiteral(" for ") + name);
    }
    zip_error_fini(&error);
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip.get(), 0, 0));
    if (!file)
        unreadable(QString::fromUtf8(zip_strerror(zip.get())) + QStringLiteral(" for ") + name);

    // The recorded size may lie: the expansion itself is held to the limit.
    QByteArray content;
    // Grown to the recorded size at once: doubling a buffer of tens of megabytes would hold two.
    content.reserve(qsizetype(archive.uncompressedSize()) + 1);
    constexpr qint64 kChunk = 64 * 1024;
    for (;;) {
        const qint64 at = content.size();
        // Each round grows the buffer by 64 KiB, reads into the new space, then shrinks back to
        // what was read. The cap is checked before the end test, so the final size is checked too.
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
