#pragma once

#include "core/database/rows.h"
#include "core/domain/clock.h"
#include "core/theme/category_palette.h"

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace quillo {

class CategoryRepository;

// The rules of the category dialog: the texts of its two modes, the badge colour and preview,
// the name check and the write. Without a category it creates one; with one it edits it.
class CreateCategoryViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxCodeLength = 8;
    static inline const QString kDefaultColorHex = QString::fromLatin1(kCategoryPalette[0]);
    static inline const QString kNameMessage =
        QStringLiteral("Please enter a category name (min 2 characters)");

    CreateCategoryViewModel(CategoryRepository& repository, std::optional<Category> category,
                            std::shared_ptr<const Clock> clock, QObject* parent = nullptr);

    bool isEditing() const { return category_.has_value(); }
    QString title() const;
    QString subtitle() const;
    QString submitLabel() const;

    const QString& name() const { return name_; }
    const QString& code() const { return code_; }
    const QString& selectedColorHex() const { return selectedColorHex_; }
    // The palette entry the selected colour names regardless of letter case, or -1.
    int selectedSwatch() const;
    QColor color() const;
    // "[BEV] Beverages", the name alone without a code, "Category Preview" without a name.
    QString previewText() const;

    bool isSaving() const { return saving_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& nameError() const { return nameError_; }

    void setName(const QString& name);
    // Longer codes are cut to the field's eight characters.
    void setCode(const QString& code);
    void selectColor(const QString& hex);

    // The category written, or none when the name check failed or the repository refused (the
    // refusal is then the banner's text).
    QCoro::Task<std::optional<Category>> submit();

signals:
    void changed();

private:
    CategoryRepository& repository_;
    std::optional<Category> category_;
    std::shared_ptr<const Clock> clock_;
    QString name_;
    QString code_;
    QString selectedColorHex_;
    bool saving_ = false;
    std::optional<QString> error_;
    std::optional<QString> nameError_;
};

}  // namespace quillo
