#pragma once

#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace quillo {

class CatalogueListViewModel;
struct CatalogProduct;

// Paints one product of the catalogue list per row: picture, name, barcode and badges, in the
// wide layout the category and stock columns, the price and the actions button. Only rows in
// view are painted, so the list stays smooth over a very large catalogue.
class CatalogueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPad = 16;
    static constexpr int kPhoto = 44;
    static constexpr int kGap = 14;
    static constexpr int kCategoryWidth = 200;
    static constexpr int kStockWidth = 170;
    static constexpr int kPriceWidth = 140;
    static constexpr int kActions = 36;
    // Between the category, stock, price and actions columns.
    static constexpr int kColumnGap = 12;
    // The least heights of a row; a row whose name and badges need more grows.
    static constexpr int kWideHeight = 76;
    static constexpr int kNarrowHeight = 92;

    // Where a row's parts sit, for painting, tooltips and presses alike.
    struct Layout {
        QRect photo;
        QRect text;
        QRect category;
        QRect stock;
        QRect price;
        QRect actions;
    };

    CatalogueRowDelegate(const CatalogueListViewModel* viewModel, QObject* parent = nullptr);

    void setWide(bool wide) { wide_ = wide; }
    bool isWide() const { return wide_; }
    // Asked for a picture kept as a web address that is not in the cache yet.
    void setPictureWanted(std::function<void(const QString&)> wanted) {
        pictureWanted_ = std::move(wanted);
    }
    Layout layout(const QRect& row) const;
    // The height a row needs at that width: the name on its lines and every badge under it.
    int rowHeight(const CatalogProduct& product, int width, const QFont& font) const;
    // The texts under the name that a row of that size shows whole, in reading order.
    QStringList detailsShown(const QRect& row, const CatalogProduct& product,
                             const QFont& font) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // A press on the row's actions button; `at` is the button's rectangle in the viewport.
    void actionsPressed(int shownRow, const QRect& at);
    // A press anywhere else on the row.
    void rowPressed(int shownRow);

private:
    const CatalogProduct& productAt(const QModelIndex& index) const;

    const CatalogueListViewModel* viewModel_;
    std::function<void(const QString&)> pictureWanted_;
    bool wide_ = true;
};

}  // namespace quillo
