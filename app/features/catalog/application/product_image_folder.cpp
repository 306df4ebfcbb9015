/*
 * Joins product_images onto the support folder and creates it; mkpath also succeeds when the
 * folder already exists, so repeated calls are harmless.
 */
#include "features/catalog/application/product_image_folder.h"

#include "core/domain/errors.h"

#include <QDir>

namespace quillo {

QString ensureProductImageFolder(const QString& supportFolder) {
    const QString folder = QDir(supportFolder).filePath(QStringLiteral("product_images"));
    if (!QDir().mkpath(folder))
        throw StateError(QStringLiteral("Cannot create the picture folder %1.").arg(folder));
    return folder;
}

}  // namespace quillo
