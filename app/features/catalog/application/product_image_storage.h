#pragma once

#include "core/platform/file_dialogs.h"

#include <qcoro/qcorotask.h>
#include <QString>

#include <optional>

namespace quillo {

// Lets the user pick a product picture and keeps a copy of it in the store's picture folder,
// so the product keeps its picture when the original moves and backups carry it.
class ProductImageStorage {
public:
    static constexpr qint64 kMaxImageBytes = 8'388'608;

    ProductImageStorage(FileDialogs& dialogs, QString supportFolder);

    // The full path of the new copy, or nothing when the user cancelled. Fails with a
    // FormatError for a file of another type, an unreadable or empty file, or one over the
    // size limit.
    QCoro::Task<std::optional<QString>> pickAndStore();

private:
    FileDialogs& dialogs_;
    QString supportFolder_;
};

}  // namespace quillo
