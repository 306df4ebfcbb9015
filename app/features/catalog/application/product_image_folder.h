#pragma once

#include <QString>

namespace quillo {

// The `product_images` folder of the application-support folder, which holds every product
// picture the store keeps (picked ones and sample photos); created with any missing parents.
QString ensureProductImageFolder(const QString& supportFolder);

}  // namespace quillo
