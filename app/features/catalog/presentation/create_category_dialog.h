#pragma once

#include "core/database/rows.h"
#include "core/domain/clock.h"
#include "core/widgets/dialog_host.h"
#include "features/catalog/presentation/create_category_view_model.h"

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QFuture>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class BadgePreview;
class FieldError;
class NoticeBox;

class CategoryBadge;
class CategoryRepository;
class ProgressSpinner;

// Creates a category, or edits the one given. Modal: only its own buttons close it.
class CreateCategoryDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;

    // The category written, or none when the dialog was closed without saving (or there is no
    // dialog host above `context`).
    static QFuture<std::optional<Category>> show(
        QWidget* context, CategoryRepository& repository,
        std::optional<Category> category = std::nullopt,
        std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    CreateCategoryDialog(CategoryRepository& repository, std::optional<Category> category,
                         std::shared_ptr<const Clock> clock, DialogResult<Category> result,
                         QWidget* parent = nullptr);

    CreateCategoryViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QCoro::Task<> submit();
    void render();

    CreateCategoryViewModel* viewModel_;
    DialogResult<Category> result_;
    CategoryBadge* icon_;
    NoticeBox* errorBanner_;
    QLineEdit* name_;
    FieldError* nameError_;
    QLineEdit* code_;
    QList<QPushButton*> swatches_;
    BadgePreview* preview_;
    QPushButton* close_;
    QPushButton* cancel_;
    QPushButton* submit_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
