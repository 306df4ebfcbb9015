#pragma once

#include "core/domain/catalogue_rows.h"
#include "core/domain/message_kind.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillo {

// The rules of the product grid beside the cart: the category chips, the filter by chip and
// search text, the search box that also takes typed or pasted barcodes, and the stock badges.
// Everything runs over the catalogue in memory; nothing queries the store while typing.
class CataloguePanelViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kAll = QStringLiteral("All");
    static constexpr int kBarcodeMinLength = 8;

    struct Badge {
        QString text;
        MessageKind tone;
    };
    // What Enter in the search box leads to.
    struct Submit {
        // A code to resolve as a scan would.
        std::optional<QString> scan;
        // The one product the filter leaves, to add as it is.
        std::optional<CatalogProduct> add;
    };

    explicit CataloguePanelViewModel(QObject* parent = nullptr);

    static QStringList extractCategories(const CatalogueRows& products);
    static Badge stockBadge(qint64 stockOnHand, qint64 reorderLevel);

    void setCatalogue(const CatalogueRows* catalogue);
    const QString& searchQuery() const { return searchQuery_; }
    const QString& selectedCategory() const { return selectedCategory_; }
    bool passes(const CatalogProduct& product) const;
    std::vector<CatalogProduct> filtered() const;

    // A change of the box's text. Answers the code to resolve as a scan when the text is a whole
    // barcode of at least eight characters; the caller then empties the box.
    std::optional<QString> searchChanged(const QString& text);
    Submit submit(const QString& text) const;
    void chooseCategory(const QString& category);

signals:
    // The search text or the chip changed: the grid filters again.
    void filterChanged();

private:
    const CatalogueRows* catalogue_ = nullptr;
    QString searchQuery_;
    QString selectedCategory_ = kAll;
};

}  // namespace quillo
