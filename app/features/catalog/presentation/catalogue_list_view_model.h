#pragma once

#include "core/domain/catalog_product.h"
#include "core/domain/message_kind.h"
#include "core/models/live_list_model.h"
#include "features/catalog/domain/barcode_label_item.h"
#include "features/catalog/presentation/models/catalogue_filter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillo {

class PredicateFilterModel;

// The rules of the catalogue list: the filter over the live catalogue, the category options, the
// summary, the shelf labels of what is shown, and the texts of a row's badges. The shown rows are
// a filter over the live list, so a row keeps its identity while stock and prices change.
class CatalogueListViewModel : public QObject {
    Q_OBJECT
public:
    // A small rounded label of a row: its text and colour.
    struct Badge {
        QString text;
        MessageKind tone = MessageKind::Default;
        // Drawn on a light ground of its colour.
        bool filled = false;

        bool operator==(const Badge&) const = default;
    };

    CatalogueListViewModel(LiveListModel<CatalogProduct>* entries, QObject* parent = nullptr);

    LiveListModel<CatalogProduct>* entries() const { return entries_; }
    // The rows the filter lets through, in the live list's order.
    PredicateFilterModel* shown() const { return shown_; }
    const CatalogProduct& shownAt(int shownRow) const;

    const CatalogueFilter& filter() const { return filter_; }
    void setSearchText(const QString& text);
    // None is "All categories".
    void setCategory(std::optional<QString> category);
    void setStock(CatalogueFilter::Stock stock);
    void resetFilters();

    const QStringList& categoryOptions() const { return criteria_.categoryOptions; }
    const std::optional<QString>& effectiveCategory() const { return criteria_.effectiveCategory; }
    bool filtersActive() const { return criteria_.filtersActive(); }
    int shownCount() const;
    int totalCount() const;
    // "3 of 10 products" while filtering, else "10 products".
    QString summaryText() const;
    QString labelButtonText() const;
    bool canPrintLabels() const { return shownCount() > 0; }
    // One label per shown product, in the shown order, one copy each.
    std::vector<BarcodeLabelItem> shownLabels() const;

    static Badge stockBadge(const CatalogProduct& product);
    // The trimmed category name, or "Uncategorised".
    static QString categoryBadge(const CatalogProduct& product);
    // After the barcode (or "No barcode"): "BUNDLE", "Wholesale: ₦…", "Taxable" or "Tax exempt".
    static std::vector<Badge> detailBadges(const CatalogProduct& product);
    static QString barcodeText(const CatalogProduct& product);
    static QString priceText(const CatalogProduct& product);
    static QString actionsTooltip(const CatalogProduct& product);

signals:
    // The filter, the options or the counts changed.
    void changed();

private:
    // Works out the filter again over the current entries; the rows are tested again only when
    // the outcome can differ.
    void refresh();

    LiveListModel<CatalogProduct>* entries_;
    PredicateFilterModel* shown_;
    CatalogueFilter filter_;
    CatalogueFilter::Criteria criteria_;
    bool applied_ = false;
};

}  // namespace quillo
