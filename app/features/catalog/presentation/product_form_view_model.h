#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class CategoryRepository;
class ProductCategoryChoices;

// What the add- and edit-product models share apart from their fields: the category
// suggestions, the taxable switch, the chosen picture and the signals the dialogs follow.
class ProductFormViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kBelowCost =
        QStringLiteral("Selling price cannot be lower than cost price.");

    ProductCategoryChoices* categories() const { return choices_; }
    bool isTaxable() const { return taxable_; }
    void setTaxable(bool taxable);
    const std::optional<QString>& imagePath() const { return imagePath_; }
    void setImagePath(std::optional<QString> path);

signals:
    void changed();
    void notify(const QString& text);

protected:
    ProductFormViewModel(CategoryRepository& categories, bool taxable,
                         std::optional<QString> imagePath, QObject* parent);

    // False, with the reason told through notify, when the selling price is below the cost.
    bool sellingCoversCost(qint64 costKobo, qint64 sellingKobo);

private:
    ProductCategoryChoices* choices_;
    bool taxable_;
    std::optional<QString> imagePath_;
};

}  // namespace quillo
