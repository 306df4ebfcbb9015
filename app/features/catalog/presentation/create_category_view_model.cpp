/*
 * Holds the category dialog's state: name, code, chosen colour, a saving flag and two error texts.
 * It emits changed after each change so the dialog can redraw. Setters ignore a value equal to the
 * current one. submit checks the name, then creates a new category or updates the given one
 * through the repository, and yields the written category or nothing.
 */
#include "features/catalog/presentation/create_category_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "features/catalog/application/category_repository.h"
#include "features/catalog/domain/category_color.h"

#include <QPointer>

namespace quillo {

CreateCategoryViewModel::CreateCategoryViewModel(CategoryRepository& repository,
                                                 std::optional<Category> category,
                                                 std::shared_ptr<const Clock> clock,
                                                 QObject* parent)
    : QObject(parent),
      repository_(repository),
      category_(std::move(category)),
      clock_(std::move(clock)) {
    if (category_) {
        name_ = category_->name;
        code_ = category_->code.value_or(QString());
        // An edited category with no colour starts on the default, the first palette entry.
        selectedColorHex_ = category_->colorHex.value_or(kDefaultColorHex);
    } else {
        selectedColorHex_ = kDefaultColorHex;
    }
}

QString CreateCategoryViewModel::title() const {
    return isEditing() ? QStringLiteral("Edit Category") : QStringLiteral("New Product Category");
}

QString CreateCategoryViewModel::subtitle() const {
    return isEditing() ? QStringLiteral("Update category name, code, or badge color")
                       : QStringLiteral("Create a category to group products and filter reports");
}

QString CreateCategoryViewModel::submitLabel() const {
    return isEditing() ? QStringLiteral("Save Changes") : QStringLiteral("Create Category");
}

int CreateCategoryViewModel::selectedSwatch() const {
    for (std::size_t i = 0; i < kCategoryPalette.size(); ++i)
        if (selectedColorHex_.compare(QLatin1String(kCategoryPalette[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QColor CreateCategoryViewModel::color() const {
    return categoryColor(selectedColorHex_);
}

QString CreateCategoryViewModel::previewText() const {
    const QString code = code_.trimmed();
    const QString name = name_.trimmed();
    QString text;
    // The code is upper-cased and bracketed: a code of " bev " and a name of "Beverages" give
    // "[BEV] Beverages".
    if (!code.isEmpty()) text = QLatin1Char('[') + code.toUpper() + QStringLiteral("] ");
    return text + (name.isEmpty() ? QStringLiteral("Category Preview") : name);
}

void CreateCategoryViewModel::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit changed();
}

void CreateCategoryViewModel::setCode(const QString& code) {
    // The code is cut before the comparison. Pasting "ABCDEFGHIJ" keeps "ABCDEFGH", and a longer
    // paste whose first eight characters match the current code changes nothing and emits nothing.
    const QString kept = code.left(kMaxCodeLength);
    if (kept == code_) return;
    code_ = kept;
    emit changed();
}

void CreateCategoryViewModel::selectColor(const QString& hex) {
    // This compare is exact and case-sensitive, unlike selectedSwatch.
    if (hex == selectedColorHex_) return;
    selectedColorHex_ = hex;
    emit changed();
}

QCoro::Task<std::optional<Category>> CreateCategoryViewModel::submit() {
    QPointer<CreateCategoryViewModel> self(this);
    // A second submit while one is running returns nothing at once.
    if (saving_) co_return std::nullopt;
    // The name is trimmed before its length is checked, so " a " counts as one character and
    // fails.
    if (name_.trimmed().size() < 2) {
        nameError_ = kNameMessage;
        emit changed();
        co_return std::nullopt;
    }
    nameError_.reset();
    saving_ = true;
    error_.reset();
    // changed is emitted before the repository is awaited, so the dialog disables its buttons and
    // shows the spinner during the write.
    emit changed();

    const QString name = name_.trimmed();
    // The stored code is trimmed and upper-cased, and an empty code is stored as none.
    const QString trimmedCode = code_.trimmed().toUpper();
    const std::optional<QString> code =
        trimmedCode.isEmpty() ? std::nullopt : std::optional<QString>(trimmedCode);
    const QString colorHex = selectedColorHex_;
    // The fields are copied before the await, so the write and the returned category use the state
    // at the moment of submitting.
    std::optional<Category> editing = category_;
    try {
        if (!editing) {
            auto created = repository_.createCategory(name, code, colorHex);
            Category category = co_await created;
            co_return category;
        }
        auto updated = repository_.updateCategory(editing->id, name, code, colorHex);
        co_await updated;
        Category category = *editing;
        category.name = name;
        category.code = code;
        category.colorHex = colorHex;
        // On the update path the returned category is built locally, with updatedAt stamped from
        // the clock's current time in UTC.
        category.updatedAt = clock_->now().toUTC();
        co_return category;
    } catch (const std::exception& e) {
        qCWarning(lcQuillo) << "category not saved:" << e.what();
        // The warning is logged in every case, but saving_ is reset and the error text set only if
        // the object still exists after the await.
        if (self) {
            saving_ = false;
            error_ = staffTextOf(e);
            emit changed();
        }
    }
    co_return std::nullopt;
}

}  // namespace quillo
