#include "core/platform/local_picked_file.h"

#include <QFile>
#include <QFileInfo>

namespace quillo {

LocalPickedFile::LocalPickedFile(QString path) : path_(std::move(path)) {}

QString LocalPickedFile::fileName() const {
    return QFileInfo(path_).fileName();
}

PickedFileContent LocalPickedFile::read(qint64 maxBytes) {
    using Status = PickedFileContent::Status;
    if (!QFileInfo(path_).isFile()) return {Status::Unreadable, {}};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return {Status::Unreadable, {}};
    // The size of the opened file, so a file swapped after the check cannot slip past it.
    if (file.size() > maxBytes) return {Status::TooLarge, {}};
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return {Status::Unreadable, {}};
    if (bytes.size() > maxBytes) return {Status::TooLarge, {}};
    return {Status::Read, std::move(bytes)};
}

}  // namespace quillo
