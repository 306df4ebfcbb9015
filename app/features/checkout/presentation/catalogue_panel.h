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

namespace quillo {

class ChipRow;
class ListStateView;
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
        // Listens to the catalogue again after a failed read.
        std::function<void()> readAgain;
    };

    // The banner (the update notice) shows above the search box.
    CataloguePanel(Actions actions, QWidget* banner, QWidget* parent = nullptr);

    CataloguePanelViewModel* viewModel() const { return viewModel_; }
    QListView* grid() const { return grid_; }
    // The live catalogue as the session holds it: none until the first emission, and the last
    // read's failure in staff words, which shows in place of the grid until a read succeeds.
    void setCatalogue(const std::optional<CatalogueRows>& catalogue,
                      const std::optional<QString>& failure);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    // Whether the grid or its no-match state shows, rather than the loading or failed state.
    bool showsCatalogue() const;
    // The grid, or the no-match state when the filter leaves nothing.
    void showResults();
    void layoutTiles();
    void searchEdited(const QString& text);
    void submitSearch();
    void tileClicked(const QModelIndex& index);

    Actions actions_;
    CataloguePanelViewModel* viewModel_;
    CatalogueRows catalogue_;
    // The update notice, the search box and the chips: they mean nothing without the grid.
    QWidget* head_;
    QLineEdit* search_;
    ChipRow* chips_;
    QListView* grid_;
    LiveListModel<CatalogProduct>* products_;
    PredicateFilterModel* filter_;
    ProductTileDelegate* delegate_;
    ListStateView* state_;
    QStringList chipNames_;
    QString failure_;
    bool loaded_ = false;
    int laidOutWidth_ = 0;
    bool clearingSearch_ = false;
};

}  // namespace quillo
