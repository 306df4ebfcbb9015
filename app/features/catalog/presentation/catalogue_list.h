#pragma once

#include "core/domain/catalog_product.h"
#include "core/domain/clock.h"
#include "core/models/live_list_model.h"
#include "features/catalog/presentation/catalogue_list_view_model.h"

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace quillo {

class CatalogueRowDelegate;
class HttpGetter;
class ListHeader;
class ListStateView;
class UrlOpener;

// The catalogue's searchable, filterable list of active products: the toolbar, the summary with
// the shelf-label button, and the painted rows with their actions. It filters the live list in
// memory and never asks the store itself.
class CatalogueList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 1496;
    static constexpr int kOneRowToolbar = 900;
    static constexpr int kWideContent = 1000;

    struct Actions {
        std::function<void(const CatalogProduct&)> onEdit;
        std::function<void(const CatalogProduct&)> onDeactivate;
    };
    // What the rows' pictures and the label dialog use.
    struct Ports {
        HttpGetter& http;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<UrlOpener> urlOpener;
        QString documentFolder;
    };

    CatalogueList(LiveListModel<CatalogProduct>* entries, Ports ports, Actions actions,
                  QWidget* parent = nullptr);

    CatalogueListViewModel* viewModel() const { return viewModel_; }
    QListView* list() const { return list_; }
    bool isWide() const;
    bool isToolbarOneRow() const { return toolbarOneRow_; }
    // The row's actions menu, as its button opens it.
    void openActions(int shownRow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildSummary();
    QWidget* buildPanel();
    QWidget* buildNoMatch();
    void applyWidths();
    void render();
    void chooseCategory(int index);
    void printLabels(std::vector<BarcodeLabelItem> items);
    void showActions(int shownRow, const QRect& at);
    QCoro::Task<> fetchPicture(QString address);

    Ports ports_;
    Actions actions_;
    CatalogueListViewModel* viewModel_;
    QWidget* content_;
    QBoxLayout* toolbar_;
    QLineEdit* search_;
    QComboBox* category_;
    QComboBox* stock_;
    QLabel* summary_;
    QPushButton* reset_;
    QPushButton* labels_;
    ListHeader* header_;
    ListStateView* rows_;
    QListView* list_;
    CatalogueRowDelegate* delegate_;
    QStringList shownOptions_;
    QSet<QString> picturesAsked_;
    bool relayoutPending_ = false;
    bool toolbarOneRow_ = true;
};

}  // namespace quillo
