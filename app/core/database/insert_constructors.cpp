#include "core/database/insert_args.h"

namespace quillo {

ProductsCompanion ProductsCompanion::insert(const InsertArgs<ProductsCompanion>& a) {
    ProductsCompanion c;
    c.id = a.id.value;
    c.barcode = a.barcode;
    c.name = a.name.value;
    c.imagePath = a.imagePath;
    c.categoryName = a.categoryName;
    c.reorderLevel = a.reorderLevel;
    c.costPriceKobo = a.costPriceKobo.value;
    c.sellingPriceKobo = a.sellingPriceKobo.value;
    c.wholesalePriceKobo = a.wholesalePriceKobo;
    c.productType = a.productType;
    c.isTaxable = a.isTaxable;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

CategoriesCompanion CategoriesCompanion::insert(const InsertArgs<CategoriesCompanion>& a) {
    CategoriesCompanion c;
    c.id = a.id.value;
    c.name = a.name.value;
    c.code = a.code;
    c.colorHex = a.colorHex;
    c.displayOrder = a.displayOrder.value;
    c.createdAt = a.createdAt.value;
    c.updatedAt = a.updatedAt.value;
    return c;
}

}  // namespace quillo
