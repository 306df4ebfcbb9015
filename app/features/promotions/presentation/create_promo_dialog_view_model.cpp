/*
 * Holds the form behind the "New Promotion" dialog and runs one creation at a time. Each setter
 * changes a single part of the form and emits changed only when the value differs, so a repeated
 * value causes no new render. create() marks the form checked and stops there if any field on view
 * is refused; otherwise it awaits the repository and ends with created, or with failed and a text
 * meant for staff.
 */
#include "features/promotions/presentation/create_promo_dialog_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "features/promotions/application/promotions_repository.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcCreatePromo, "quillo.promotions.create")

}  // namespace

CreatePromoDialogViewModel::CreatePromoDialogViewModel(PromotionsRepository& promotions,
                                                       QObject* parent)
    : QObject(parent), promotions_(promotions) {}

std::optional<QString> CreatePromoDialogViewModel::error(Field field) const {
    // Before the first create() no field shows a refusal, however blank.
    if (!checked_) return std::nullopt;
    return form_.errorOf(field);
}

void CreatePromoDialogViewModel::setType(PromotionType type) {
    if (form_.type == type) return;
    form_.type = type;
    emit changed();
}

void CreatePromoDialogViewModel::setTarget(PromotionTargetType target) {
    if (form_.target == target) return;
    form_.target = target;
    emit changed();
}

void CreatePromoDialogViewModel::setText(Field field, const QString& text) {
    if (form_.text(field) == text) return;
    form_.setText(field, text);
    emit changed();
}

QCoro::Task<> CreatePromoDialogViewModel::create() {
    if (saving_) co_return;
    checked_ = true;
    if (!form_.isValid()) {
        emit changed();
        co_return;
    }
    saving_ = true;
    emit changed();
    const PromotionDraft draft = form_.draft();
    // Tells whether the view model was destroyed during the await, for example with its dialog.
    QPointer<CreatePromoDialogViewModel> self(this);
    std::optional<QString> failure;
    try {
        auto stored = promotions_.createPromotion(draft);
        const Promotion promotion = co_await stored;
        // Checked before saving_ or signals are touched, because this object may already be gone.
        if (!self) co_return;
        // Saving stays set while the dialog closes.
        emit created(promotion);
        co_return;
    } catch (const std::exception& e) {
        qCWarning(lcCreatePromo) << "creating a promotion failed:" << e.what();
        // failure is set only here, so the dereference below runs only after a catch.
        failure = staffTextOf(e);
    }
    if (!self) co_return;
    // Saving is cleared before failed is emitted, so Create is usable again when the message
    // shows.
    saving_ = false;
    emit changed();
    emit failed(*failure);
}

QString CreatePromoDialogViewModel::createdText(const Promotion& promotion) {
    return QStringLiteral("Promotion \"") + promotion.name + QStringLiteral("\" created!");
}

}  // namespace quillo
