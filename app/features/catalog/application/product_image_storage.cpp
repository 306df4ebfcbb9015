/*
 * Copies a picture the user picks into the store's picture folder. pickAndStore awaits the file
 * dialog and treats a null file as a cancel. It checks the extension of the picked name before
 * reading anything. A worker thread then reads the file under the size limit and writes the bytes
 * to a new UUID-named file with the allowed extension, syncing it to disk. The path, or the error,
 * comes back through the awaited future.
 */
#include "features/catalog/application/product_image_storage.h"

#include "core/domain/errors.h"
#include "core/domain/id_generator.h"
#include "features/catalog/application/product_image_folder.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

#include <array>

namespace quillo {

namespace {

constexpr std::array<const char*, 4> kAllowedExtensions{"jpg", "jpeg", "png", "webp"};

// The stored extension is one of ours, never text taken from the picked name.
std::optional<QString> allowedExtensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The extension is compared in lower case, and a name without a dot is compared whole:
    // photo.JPG gives jpg.
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    for (const char* allowed : kAllowedExtensions)
        if (extension == QLatin1String(allowed)) return QString::fromLatin1(allowed);
    return std::nullopt;
}

QString storeCopy(PickedFile& picked, const QString& supportFolder, const QString& extension) {
    const PickedFileContent content = picked.read(ProductImageStorage::kMaxImageBytes);
    if (content.status == PickedFileContent::Status::TooLarge)
        throw FormatError(QStringLiteral("Product images must be 8 MB or smaller."));
    // A failed read and an empty file both get the same message.
    if (content.status != PickedFileContent::Status::Read || content.bytes.isEmpty())
        throw FormatError(QStringLiteral("The selected image could not be read."));

    const QString folder = ensureProductImageFolder(supportFolder);
    const QString path = QDir(folder).filePath(newUuidV7() + QLatin1Char('.') + extension);
    QFile file(path);
    // NewOnly refuses to open a file that already exists, so no existing picture is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw StateError(
            QStringLiteral("Cannot create the picture file %1: %2").arg(path, file.errorString()));
    // Success needs the full byte count, a flush and an fsync, so the bytes are on disk before the
    // path is returned. The error text is read before remove, which can change it, and then the
    // partial file is deleted.
    const bool written = file.write(content.bytes) == content.bytes.size() && file.flush() &&
                         ::fsync(file.handle()) == 0;
    if (!written) {
        const QString reason = file.errorString();
        file.remove();
        throw StateError(QStringLiteral("Cannot write the picture file %1: %2").arg(path, reason));
    }
    return path;
}

}  // namespace

ProductImageStorage::ProductImageStorage(FileDialogs& dialogs, QString supportFolder)
    : dialogs_(dialogs), supportFolder_(std::move(supportFolder)) {}

QCoro::Task<std::optional<QString>> ProductImageStorage::pickAndStore() {
    QStringList extensions;
    // The same allowed list feeds the dialog's filter.
    for (const char* allowed : kAllowedExtensions) extensions << QString::fromLatin1(allowed);
    QCoro::Task<std::shared_ptr<PickedFile>> choosing = dialogs_.openFile(
        {QStringLiteral("Choose a product picture"), QStringLiteral("Images"), extensions});
    const std::shared_ptr<PickedFile> picked = co_await std::move(choosing);
    if (!picked) co_return std::nullopt;

    const std::optional<QString> extension = allowedExtensionOf(picked->fileName());
    if (!extension) throw FormatError(QStringLiteral("Choose a JPG, PNG, or WebP image."));

    // Reading, writing and flushing up to 8 MB stays off the UI thread.
    QFuture<QString> storing = QtConcurrent::run(
        [picked, folder = supportFolder_, extension = *extension](QPromise<QString>& promise) {
            // Every exception is stored in the promise, so it reaches the awaiting coroutine
            // instead of escaping the worker.
            try {
                promise.addResult(storeCopy(*picked, folder, extension));
            } catch (...) {
                promise.setException(std::current_exception());
            }
        });
    co_return co_await storing;
}

}  // namespace quillo
