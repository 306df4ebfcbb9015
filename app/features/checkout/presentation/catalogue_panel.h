#pragma once

#include "core/domain/catalogue_rows.h"
#include "core/models/live_list_model.h"
#include "features/checkout/presentation/catalogue_panel_view_model.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace quillo {

class ChipRow;
class PredicateFilterModel;
class ProductTileDelegate;

// The left part of the selling screen: the update notice, the search box that also takes typed
// barcodes, the category chips and the grid of product tiles; a tap on a tile in stock adds it.
class CataloguePanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxTileWidth = 220;
    static constexpr int kSpacing = 14;
    static constexpr qreal kAspect = 0.8;

    struct Actions {
        // Puts the product into the cart; false when it was refused.
        std::function<bool(const CatalogProduct&)> add;
        // Resolves a code as a scan would and adds its product.
        std::function<void(const QString&)> processScanned;
        std::function<void(const QString&)> showAdded;
    };

    // The banner (the update notice) shows above the search box.
    CataloguePanel(Actions actions, QWidget* banner, QWidget* parent = nullptr);

    CataloguePanelViewModel* viewModel() const { return viewModel_; }
    QListView* grid() const { return grid_; }
    // A new emission of the live catalogue; none until the first.
    void setCatalogue(const std::optional<CatalogueRows>& catalogue);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void layoutTiles();
    void searchEdited(const QString& text);
    void submitSearch();
    void tileClicked(const QModelIndex& index);

    Actions actions_;
    CataloguePanelViewModel* viewModel_;
    CatalogueRows catalogue_;
    QStackedWidget* stack_;
    QLineEdit* search_;
    ChipRow* chips_;
    QListView* grid_;
    LiveListModel<CatalogProduct>* products_;
    PredicateFilterModel* filter_;
    ProductTileDelegate* delegate_;
    QStackedWidget* results_;
    QStringList chipNames_;
    bool loaded_ = false;
    int laidOutWidth_ = 0;
    bool clearingSearch_ = false;
};

}  // namespace quillo
