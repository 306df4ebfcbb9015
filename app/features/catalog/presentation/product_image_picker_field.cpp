/*
 * Shows a product picture, with buttons to pick or remove it, laid out side by side or stacked to
 * fit the width. The control never changes its own path: pick and Remove only report through
 * onChanged_, and it is setImagePath that updates the photo, the button text and whether Remove is
 * visible. Picking runs as a coroutine that stores the file in the support folder before reporting
 * its path.
 */
#include "features/catalog/presentation/product_image_picker_field.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/widgets/messenger.h"
#include "core/widgets/product_photo.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/application/product_image_storage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kPhotoSize = 72;
constexpr int kPhotoGap = 12;
constexpr int kButtonGap = 8;

}  // namespace

ProductImagePickerField::ProductImagePickerField(std::optional<QString> imagePath,
                                                 OnChanged onChanged, FileDialogs& fileDialogs,
                                                 HttpGetter& http, QString supportFolder,
                                                 QWidget* parent)
    : QWidget(parent),
      onChanged_(std::move(onChanged)),
      fileDialogs_(fileDialogs),
      supportFolder_(std::move(supportFolder)) {
    setAccessibleName(QStringLiteral("Product photo"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPhotoGap);
    photo_ = new ProductPhoto(http, std::nullopt, kPhotoSize, this);
    photo_->setObjectName(QStringLiteral("productPhoto"));
    photo_->setAccessibleName(QStringLiteral("Product photo preview"));
    photo_->setFit(ProductPhoto::Fit::Cover);
    row->addWidget(photo_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    buttons_ = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons_->setSpacing(kButtonGap);
    pick_ = new QPushButton(this);
    pick_->setObjectName(QStringLiteral("pickPhoto"));
    pick_->setProperty("variant", QStringLiteral("outlined"));
    buttons_->addWidget(pick_, 0, Qt::AlignLeft);
    remove_ = new QPushButton(QStringLiteral("Remove photo"), this);
    remove_->setObjectName(QStringLiteral("removePhoto"));
    // Red, but outlined: it must not outweigh the dialog's Save.
    remove_->setProperty("variant", QStringLiteral("outlinedDestructive"));
    buttons_->addWidget(remove_, 0, Qt::AlignLeft);
    buttons_->addStretch(1);
    column->addLayout(buttons_);
    auto* hint = new QLabel(QStringLiteral("JPG, PNG or WebP · up to 8 MB"), this);
    hint->setProperty("role", QStringLiteral("hint"));
    column->addWidget(hint);
    column->addStretch(1);
    row->addLayout(column, 1);

    connect(pick_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, pick_, &ProductImagePickerField::pick, "pick product photo");
    });
    // Remove reports no picture; the photo clears only when setImagePath is called with none.
    connect(remove_, &QPushButton::clicked, this, [this] { onChanged_(std::nullopt); });
    // Going through setImagePath while shown_ is still empty makes the first draw happen even when
    // there is no picture.
    setImagePath(std::move(imagePath));
}

void ProductImagePickerField::setImagePath(std::optional<QString> imagePath) {
    // Once anything has been drawn, the same path, including none, returns at once, without
    // reloading the photo or rearranging the buttons.
    if (shown_ && *shown_ == imagePath) return;
    shown_ = imagePath;
    const bool has = imagePath.has_value();
    photo_->setImagePath(std::move(imagePath));
    pick_->setText(has ? QStringLiteral("Change photo") : QStringLiteral("Add photo"));
    remove_->setVisible(has);
    // Showing or hiding Remove changes the width the buttons need, so their direction is checked
    // again.
    arrangeButtons();
}

QSize ProductImagePickerField::minimumSizeHint() const {
    const int button = std::max(pick_->sizeHint().width(), remove_->sizeHint().width());
    // For example, with buttons 110 and 120 wide, the minimum width is 72 + 12 + 120 = 204.
    return {kPhotoSize + kPhotoGap + button, QWidget::minimumSizeHint().height()};
}

void ProductImagePickerField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeButtons();
}

void ProductImagePickerField::arrangeButtons() {
    // For example, with Pick 110 and a visible Remove 120 wide, side by side needs 72 + 12 + 110 +
    // 8 + 120 = 322, so a width of 300 stacks them.
    int sideBySide = kPhotoSize + kPhotoGap + pick_->sizeHint().width();
    // isHidden reflects the explicit hide, so this holds even before the widget is first shown,
    // when isVisible would be false.
    if (!remove_->isHidden()) sideBySide += kButtonGap + remove_->sizeHint().width();
    const auto direction =
        width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (buttons_->direction() != direction) buttons_->setDirection(direction);
}

QCoro::Task<> ProductImagePickerField::pick() {
    // The QPointer turns null if the widget is destroyed during the await, so self is checked
    // after it rather than this.
    QPointer<ProductImagePickerField> self(this);
    ProductImageStorage storage(fileDialogs_, supportFolder_);
    try {
        auto picking = storage.pickAndStore();
        std::optional<QString> path = co_await picking;
        // A picture stored after the dialog closed is dropped.
        if (!self || !self->isVisible() || !path) co_return;
        onChanged_(path);
    } catch (const std::exception& e) {
        // The failure is logged even when the dialog is already gone, but it is shown only while
        // the control is still on screen.
        qCWarning(lcQuillo) << "product photo not stored:" << e.what();
        if (!self || !self->isVisible()) co_return;
        if (Messenger* messenger = Messenger::of(this)) messenger->showFailure(e);
    }
}

}  // namespace quillo
