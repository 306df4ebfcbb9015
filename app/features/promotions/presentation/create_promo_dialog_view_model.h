#pragma once

#include "core/database/rows.h"
#include "features/promotions/domain/promotion_form.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

class PromotionsRepository;

// The rules of the "New Promotion" dialog: the form, the refusals of the fields on view once
// creating was asked for, and the one creation at a time. A failure of the repository keeps the
// dialog open with the failure's text.
class CreatePromoDialogViewModel : public QObject {
    Q_OBJECT
public:
    using Field = PromotionForm::Field;

    explicit CreatePromoDialogViewModel(PromotionsRepository& promotions,
                                        QObject* parent = nullptr);

    const PromotionForm& form() const { return form_; }
    bool isSaving() const { return saving_; }
    // The refusal shown under a field after the last attempt; none for a field out of view.
    std::optional<QString> error(Field field) const;

    void setType(PromotionType type);
    void setTarget(PromotionTargetType target);
    void setText(Field field, const QString& text);

    // Checks the fields on view and, when they pass, stores the promotion. Ignored while saving.
    QCoro::Task<> create();

    static QString createdText(const Promotion& promotion);

signals:
    void changed();
    void created(const Promotion& promotion);
    void failed(const QString& text);

private:
    PromotionsRepository& promotions_;
    PromotionForm form_;
    // Refusals show once creating was asked for, and follow the fields from then on.
    bool checked_ = false;
    bool saving_ = false;
};

}  // namespace quillo
